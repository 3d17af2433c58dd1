#include "game/editor/color_selector_setup.h"

#include "engine/core/game_object.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/editor/scroll_snap_list.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/palette.h"
#include "game/level/level_manager.h"
#include "game/player/config_database.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Vec2;

}  // namespace

void ColorSelectorSetup::Start() { BuildPages(); }

void ColorSelectorSetup::BuildPages() {
  ScrollSnapList* pages = list.Get();
  const ConfigDatabase* config = ConfigDatabase::Instance();
  if (built_ || !pages || !config) return;
  built_ = true;
  for (const BGColor& entry : config->bgColors) {
    pages->AddCardPage(LocalizationManager::Text(entry.name), ui::DefaultControls::ButtonSprite(), entry.color, true);
  }
  OnEnable();
}

void ColorSelectorSetup::OnEnable() {
  ScrollSnapList* pages = list.Get();
  LevelManager* level = LevelManager::Instance();
  if (!pages || !level || !built_) return;
  pages->SetPage(level->ActualLevel().color());
  pageChanged_ = pages->OnPageChanged().Add([this](int page) { OnPageChanged(page); });
}

void ColorSelectorSetup::OnDisable() { pageChanged_ = {}; }

void ColorSelectorSetup::OnPageChanged(int page) {
  if (LevelManager* level = LevelManager::Instance()) level->ActualLevel().SetColor(page);
}

}  // namespace game
