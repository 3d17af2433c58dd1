/*
 * Shows the player's own levels as a scrolling list and leads on to the description screen for a
 * new one. Each opening clears and rebuilds the rows, then places the list from a stored scroll
 * position. The rows counted by InitMyLevels give the scroll range, so it has to run before the
 * offset is worked out. A chosen level is held as a name and an id, split from and joined back
 * into one file name.
 */
#include "game/online/own_level_panel_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/foundation/screen_calls.h"
#include "game/foundation/screen_template.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_support.h"
#include "game/level/level_manager.h"
#include "game/online/level_description_panel_controller.h"
#include "game/online/level_editor_item.h"
#include "game/online/level_lists.h"
#include "game/online/online_screen_parts.h"
#include "game/player/player_data.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/trelm_util.h"

namespace game {

using engine::Vec2;
using engine::ui::RectTransform;

namespace {

// Only tested for being empty here; the name shown on the rows comes from the player data.
constexpr const char* kNickNameKey = "nickName";

engine::GameObject* BuildOwnLevels() {
  RectTransform* root = ScreenTemplate::PanelRoot(OwnLevelPanelController::kId, "Window");
  auto* panel = root->gameObject().AddComponent<OwnLevelPanelController>();
  ScreenTemplate::Attach(*root, *panel);
  engine::Handle<OwnLevelPanelController> self(panel);
  const auto frame = OnlineScreenParts::Furnish(
      *root, "ID_OWN_LEVELS",
      [self] {
        if (self) self->OnBackButton();
      },
      Vec2(1200, 960));
  OnlineScreenParts::Card(*frame.stage, "Board", Vec2(0, -40), Vec2(1180, 800), OnlineScreenParts::kInset);
  engine::ui::ScrollRect* scroll = engine::ui::DefaultControls::CreateScrollView(*frame.stage, Vec2(1140, 640));
  scroll->gameObject().SetName("List");
  RectTransform::Of(scroll->gameObject())->SetAnchoredPosition(Vec2(0, 30));
  panel->scroll = scroll;
  // OnOpened and InitMyLevels work through these two handles and skip their list work when the
  // container is not set.
  panel->container = scroll->content;
  OnlineScreenParts::Button(*frame.stage, "NewLevel", "ID_NEW_LEVEL", OnlineScreenParts::kGreen, Vec2(0, -370),
                            Vec2(520, 120), [self] {
                              if (self) self->AddNewLevel();
                            });
  return &root->gameObject();
}

}  // namespace

OwnLevelPanelController* OwnLevelPanelController::Instance() {
  return engine::FindObjectOfType<OwnLevelPanelController>(true);
}

void OwnLevelPanelController::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildOwnLevels); }

// The old rows go first, so opening the panel twice does not list a level twice. The count is
// reset before the nickname test, so a player without a nickname gets an empty list and a
// levelAmount of 0.
void OwnLevelPanelController::InitMyLevels() {
  if (!container) return;
  OnlineScreenParts::ClearChildren(*container);
  levelAmount = 0;
  if (engine::PlayerPrefs::GetString(kNickNameKey, "").empty()) return;
  PlayerData* data = LabSupport::playerData();
  for (const std::string& name : LevelLists::OwnLevelNames(LevelManager::LevelPath())) {
    LevelEditorItem* row = LevelEditorItem::BuildOwn(*container, name, data ? data->NickName() : "Unknown");
    // A level with no stored stars shows none. The key is built from the row's own level value, so
    // the row must exist before it can be read.
    row->SetStars(ProtectedPlayerPrefs::GetInt(LevelLists::StarsKey(row->level), 0));
    ++levelAmount;
  }
}

// The sign of the place is dropped and 500 units are taken off, then the result is held within the
// range. With a range of 2000, p -1200 gives 700 and p -300 gives 0; with a range of 400, p -1200
// gives 400. A negative range is raised to 0 first, because std::clamp needs its lower bound not
// to exceed the upper.
float OwnLevelPanelController::ContentOffsetFor(float p, float scrollRange) {
  return std::clamp(std::abs(p) - 500.0f, 0.0f, std::max(scrollRange, 0.0f));
}

void OwnLevelPanelController::OnOpened(const GuiMessages& messages) {
  VrelGuiPanel::OnOpened(messages);
  InitMyLevels();
  if (scroll && container) {
    // The rows lay out this frame; the list opens near the row tapped last.
    const float rows = static_cast<float>(levelAmount);
    // Each row counts as 140 units. In a view 640 high, ten rows leave 760 to scroll, while three
    // rows give -220, which ContentOffsetFor turns into an offset of 0.
    const float range = rows * 140.0f - RectTransform::Of(scroll->gameObject())->size().y;
    const float p = engine::PlayerPrefs::GetFloat(LevelEditorItem::kContainerPositionKey, 0);
    container->SetAnchoredPosition(Vec2(0, ContentOffsetFor(p, range)));
  }
  if (TrelmUtil* bridge = TrelmUtil::Instance()) {
    bridge->TEAModuleConversion(5, "自建关卡界面");
    bridge->TrelmLevelEditorAction("1", "1_进入自建关卡", false);
  }
}

// Takes the same way as the on-screen button, so both lead to the main menu.
bool OwnLevelPanelController::OnBackButtonPressed() {
  OnBackButton();
  return true;
}

void OwnLevelPanelController::OnBackButton() { ScreenCalls::OpenPanel(ScreenIds::kMainMenuPanel); }

// The author's name travels with the request as a table entry; without player data it is
// "Unknown", as on the rows.
void OwnLevelPanelController::AddNewLevel() {
  PlayerData* data = LabSupport::playerData();
  ScreenCalls::OpenPanel(ScreenIds::kLevelDescriptionPanel,
                        ValueTable{{LevelDescriptionPanelController::kAuthorEntry,
                                    data ? data->NickName() : std::string("Unknown")}});
}

// Splits at the first ";", so "Castle;AB12" gives the name "Castle" and the id "AB12", and a
// further ";" would stay in the id. Without one, the whole text is the name and the id is cleared,
// so no id is left from an earlier selection.
void OwnLevelPanelController::SelectLevel(const std::string& name) {
  const std::size_t split = name.find(';');
  levelName = name.substr(0, split);
  levelID = split == std::string::npos ? "" : name.substr(split + 1);
}

// Joins what SelectLevel split. With an empty id the separator is left out, so "Castle;" comes
// back as "Castle".
std::string OwnLevelPanelController::GetFileName() const {
  return levelID.empty() ? levelName : levelName + ";" + levelID;
}

}  // namespace game
