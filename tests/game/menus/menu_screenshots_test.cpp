/*
 * Walks through the menu's panels and popups with a player some way into the game and takes a shot
 * of each, once per screen shape and once per Chinese script. The progress is written before the
 * menu starts, so that the screens open with it. The code here compares no pictures, and without
 * an offscreen window the tests are skipped.
 */
#include <gtest/gtest.h>

#include "game/foundation/localization_manager.h"
#include "game/foundation/scroll_to_center.h"
#include "game/menus/cloud_popup_controller.h"
#include "game/menus/level_button.h"
#include "game/menus/level_button_manager.h"
#include "game/menus/level_selector_panel.h"
#include "game/menus/reward_popup_panel.h"
#include "game/menus/review_popup_controller.h"
#include "game/player/player_data.h"
#include "game/player/protected_player_prefs.h"
#include "menu_fixture.h"

namespace {

using menu_testing::MenuScene;

// A player some way into the first world: stars on the first levels, coins,
// a second gate bought, and the last level played.
void SomeProgress(MenuScene& menu) {
  // These add up to 28 stars, past the 25 at which the second hub opens the player's own levels.
  const int stars[] = {3, 3, 2, 3, 1, 2, 3, 3, 2, 1, 3, 2};
  for (int i = 0; i < 12; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "W1_Level%02d", i + 1);
    game::ProtectedPlayerPrefs::SetInt(std::string(name) + "_stars", stars[i]);
  }
  game::ProtectedPlayerPrefs::SetString("0_LastPlayedLevelName", "W1_Level12");
  menu.data().SetCoin(1250);
  // Comes after the stars are stored, because the totals are counted from them.
  menu.profile->CalcualteStartsAllWorld();
}

void ShootEveryPanel(MenuScene& menu, const std::string& suffix) {
  menu.Start();
  menu.Settle(1);  // past the hub's button block
  menu.Shot("menu_main_" + suffix);
  menu.Open("OnlineAndMake");
  menu.Shot("menu_online_and_make_" + suffix);
  menu.Open("LevelPackSelectorPanel");
  menu.Shot("menu_world_selector_" + suffix);
  menu.Open("LevelSelectorPanel");
  menu.Settle(1);
  menu.Shot("menu_level_selector_" + suffix);
  // Further along: the closed gate before level 21 with its unlock button.
  auto* map = game::LevelSelectorPanel::Instance();
  // The list counts from 0, so index 19 is the twentieth button, the last one before the gate.
  map->centerScroller->SnapTo(
      engine::ui::RectTransform::Of(game::LevelButtonManager::Instance()->buttons.at(19)->gameObject()));
  menu.Settle(1);
  menu.Shot("menu_level_selector_gate_" + suffix);
  menu.Manager().OpenPopup(game::RewardPopupPanel::kId, game::ValueTable{{"type", 5}, {"ids", std::vector<int>{2, 4, 6}}});
  menu.Settle();
  menu.Shot("menu_reward_popup_" + suffix);
  // Each popup is closed before the next opens, so that it does not stand in the following
  // picture.
  menu.Manager().ClosePopup(game::RewardPopupPanel::kId);
  menu.Manager().OpenPopup(game::CloudPopupController::kId,
                           game::ValueTable{{"local", std::string("12,1,340")}, {"cloud", std::string("45,3,1890")}});
  menu.Settle();
  menu.Shot("menu_cloud_popup_" + suffix);
  menu.Manager().ClosePopup(game::CloudPopupController::kId);
  menu.Manager().OpenPopup(game::ReviewPopupController::kId);
  menu.Settle();
  // The popup must be open by now, since its screen is looked up to set the stars; the half second
  // after it lets the change finish before the shot.
  menu.ScreenOf<game::ReviewPopupController>(game::ReviewPopupController::kId)->SetStar(4);
  menu.Settle(0.5);
  menu.Shot("menu_review_popup_" + suffix);
}

class MenuScreenshotsTest : public ::testing::TestWithParam<menu_testing::Shape> {};

// One test per screen shape, so that ctest runs them side by side.
TEST_P(MenuScreenshotsTest, EveryPanel) {
  const menu_testing::Shape& shape = GetParam();
  MenuScene menu(MenuScene::Window(shape.width, shape.height));
  if (!menu.HasWindow()) GTEST_SKIP() << "no offscreen GL here";
  // With frames this long a one-second wait takes 4 steps, which keeps the number of drawn frames
  // small.
  menu.frameSeconds = 0.25;
  SomeProgress(menu);
  ShootEveryPanel(menu, shape.name);
}

// The shape's name becomes part of the test's name, where GoogleTest accepts only letters, digits
// and underscores, hence "16x9" and no colon. The names must also differ from each other.
INSTANTIATE_TEST_SUITE_P(Shapes, MenuScreenshotsTest, ::testing::ValuesIn(menu_testing::kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuScreenshotsInChineseTest, EveryPanel) {
  for (auto [language, suffix] : {std::pair{game::SystemLanguage::ChineseSimplified, "zh_hans"},
                                  std::pair{game::SystemLanguage::ChineseTraditional, "zh_hant"}}) {
    // Each language gets a scene and a player of its own, so nothing carries over from the first
    // round.
    MenuScene menu(MenuScene::Window(1280, 720));
    if (!menu.HasWindow()) GTEST_SKIP() << "no offscreen GL here";
    menu.frameSeconds = 0.25;
    // The language is set before the menu starts, so the screens are built with its texts.
    ASSERT_TRUE(game::LocalizationManager::Instance()->SetLanguage(language));
    SomeProgress(menu);
    ShootEveryPanel(menu, suffix);
  }
}

}  // namespace
