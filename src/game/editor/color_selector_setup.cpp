/*
 * Fills the selector with one page per configured background colour and passes the turned page on
 * to the current level as its colour.
 */
#include "game/editor/color_selector_setup.h"

#include "engine/ui/default_controls.h"
#include "game/editor/scroll_snap_list.h"
#include "game/foundation/localization_manager.h"
#include "game/level/level_manager.h"
#include "game/player/config_database.h"

namespace game {

bool ColorSelectorSetup::BuildPages(ScrollSnapList& pages) {
  const ConfigDatabase* config = ConfigDatabase::Instance();
  if (!config) return false;
  // Pages follow the order of the configured colours, so a page number and the level's colour
  // index are the same number.
  for (const BGColor& entry : config->bgColors) {
    pages.AddCardPage(LocalizationManager::Text(entry.name), engine::ui::DefaultControls::ButtonSprite(), entry.color, true);
  }
  return true;
}

int ColorSelectorSetup::CurrentChoice() const {
  LevelManager* level = LevelManager::Instance();
  return level ? level->ActualLevel().color() : 0;
}

void ColorSelectorSetup::OnPageChanged(int page) {
  if (LevelManager* level = LevelManager::Instance()) level->ActualLevel().SetColor(page);
}

}  // namespace game
