/*
 * Checks the world selector: which worlds are open, the star counts they show, and the blob's jump
 * or travel that leads to a level map. Stars are stored per level and then summed into the
 * profile, and this has to happen before the selector opens or a button works out its state.
 * Tapping an open world starts the blob and blocks the back button; on arrival the world is stored
 * and its map opens.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menus/level_pack_selector_panel.h"
#include "game/menus/level_selector_panel.h"
#include "game/menus/main_menu_panel_controller.h"
#include "game/menus/world_button.h"
#include "game/player/config_database.h"
#include "menu_fixture.h"

namespace {

using game::LevelPackSelectorPanel;
using game::WorldButton;
using menu_testing::MenuScene;

class WorldSelectorTest : public ::testing::Test, public MenuScene {
 protected:
  // Stars on the first `levels` levels of world 0, three each.
  void Stars(int levels, int each = 3) {
    for (int i = 0; i < levels; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "W1_Level%02d", i + 1);
      game::ProtectedPlayerPrefs::SetInt(std::string(name) + "_stars", each);
    }
    // The profile holds a total of its own, so it has to be recalculated after stars are written
    // to the preferences.
    profile->CalcualteStartsAllWorld();
  }
  LevelPackSelectorPanel* Selector() { return ScreenOf<LevelPackSelectorPanel>(LevelPackSelectorPanel::kId); }
  WorldButton& World(int w) { return *Selector()->worldButtons.at(static_cast<std::size_t>(w)); }
  bool BackWorks() { return Selector()->back->interactable(); }
  void OpenSelector() {
    Start();
    Open(LevelPackSelectorPanel::kId);
  }
};

TEST_F(WorldSelectorTest, AWorldOpensOnceTheStarsOfAllWorldsReachItsTarget) {
  Stars(13, 3);  // 39 stars
  // Three stars a level cannot make 40, so one more level gets a single star: 39 + 1. That puts
  // the total exactly on the target of 40 and one below 41.
  game::ProtectedPlayerPrefs::SetInt("W1_Level14_stars", 1);
  profile->CalcualteStartsAllWorld();
  ASSERT_EQ(data().stars, 40);
  OpenSelector();
  for (auto [target, open] : {std::pair{40, true}, std::pair{41, false}}) {
    SCOPED_TRACE(target);
    World(1).targetStars = target;
    // Changing the target alone does nothing; the state, the button and the animator follow when
    // the state is set again.
    World(1).SetState();
    EXPECT_EQ(World(1).state == game::LevelPackState::Unlocked, open);
    EXPECT_EQ(World(1).button->interactable(), open);
    EXPECT_EQ(World(1).animator->GetBool(WorldButton::kLockedParameter), !open);
  }
}

TEST_F(WorldSelectorTest, EachWorldShowsItsStarsOutOfItsMaximumAndWhatOpensIt) {
  Stars(4, 3);
  OpenSelector();
  EXPECT_EQ(World(0).collectedStars->text(), "12/90");
  EXPECT_EQ(World(1).collectedStars->text(), "0/90");
  EXPECT_EQ(World(1).requiedStarts->text(), "60" + game::LocalizationManager::Instance()->GetString("ID_REQUIREDSTARS"));
  EXPECT_EQ(Selector()->starts->text(), "12");
}

TEST_F(WorldSelectorTest, TappingTheWorldTheBlobStandsOnJumpsOnceAndOpensItsLevelMap) {
  OpenSelector();
  TapOn(World(0).gameObject());
  EXPECT_TRUE(Selector()->blobTravellingInProgress);
  EXPECT_FALSE(BackWorks());
  Settle(1);
  EXPECT_EQ(Current(), game::LevelSelectorPanel::kId);
  // The default of -1 tells a world that was never stored from world 0.
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("lastPlayedWorld", -1), 0);
}

TEST_F(WorldSelectorTest, TheBlobTravelsToAnotherWorldWhichIsStoredBeforeItsMapOpens) {
  Stars(22, 3);  // 66 stars: the second world is open
  OpenSelector();
  TapOn(World(1).gameObject());
  t.StepSeconds(0.5);
  // A second tap during the travel changes nothing.
  World(0).OpenPack();
  EXPECT_EQ(Selector()->movingBlob->currentlyOnThisButton.Get(), &World(0));
  t.StepSeconds(0.5);
  // One second after the tap the blob is still under way; it counts as standing on world 0 until
  // it arrives.
  EXPECT_TRUE(Selector()->movingBlob->travelling);
  Settle(1.5);
  EXPECT_EQ(Selector()->movingBlob->currentlyOnThisButton.Get(), &World(1));
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("lastPlayedWorld", -1), 1);
  EXPECT_EQ(Current(), game::LevelSelectorPanel::kId);
  EXPECT_EQ(ScreenOf<game::LevelSelectorPanel>(game::LevelSelectorPanel::kId)->selectedWorld, 1);
}

TEST_F(WorldSelectorTest, ATravelCutShortLeavesTheBackButtonWorking) {
  Stars(22, 3);
  OpenSelector();
  TapOn(World(1).gameObject());
  t.StepSeconds(0.3);
  ASSERT_FALSE(BackWorks());
  // Leaving in the middle means the travel never arrives, so opening the selector again has to
  // clear the progress flag; otherwise the back button would stay blocked.
  Open(game::MainMenuPanelController::kId);
  Open(LevelPackSelectorPanel::kId);
  EXPECT_TRUE(BackWorks());
  EXPECT_FALSE(Selector()->blobTravellingInProgress);
  Selector()->back->Press();
  Settle();
  EXPECT_EQ(Current(), game::MainMenuPanelController::kId);
}

TEST_F(WorldSelectorTest, TheBackKeyLeadsToTheMainHub) {
  OpenSelector();
  t.PressKey(engine::KeyCode::Escape);
  Settle();
  EXPECT_EQ(Current(), game::MainMenuPanelController::kId);
  EXPECT_TRUE(TopPopup().empty()) << "no exit question";
}

TEST(WorldSelectBlobPositionTest, ADepthOfFiveKeepsTheBlobsSizeAndNoDepthDividesByZero) {
  testing_support::TestEngine t;
  auto* marker = engine::GameObject::Create("Marker")->AddComponent<game::WorldSelectBlobPosition>();
  // The scale is the size times 5 divided by the depth: for size 2, depth 10 gives 1 and depth 2.5
  // gives 4. A depth of 0 or below leaves the size at 2.
  for (auto [depth, scale] : {std::pair{5.0f, 2.0f}, std::pair{10.0f, 1.0f}, std::pair{2.5f, 4.0f},
                              std::pair{0.0f, 2.0f}, std::pair{-3.0f, 2.0f}}) {
    SCOPED_TRACE(depth);
    marker->fakeZ = depth;
    EXPECT_FLOAT_EQ(marker->ScaleAt(2), scale);
  }
}

}  // namespace
