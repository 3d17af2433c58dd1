/*
 * Drives the real main menu and level selector with taps, videos and key presses to check two
 * video offers: the daily crate on the menu and the random blob on the map. The fixture starts the
 * services and goes online; a test then calls Start(), arranges the player's glasses if it needs
 * to, opens a screen and reads the outcome from the widgets and the player data. A tap only starts
 * a video, so the video has to run before a payout can be checked. The last test walks the same
 * path in two window shapes and keeps screenshots.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/foundation/message_popup_controller.h"
#include "game/foundation/screen_ids.h"
#include "game/lab/daily_reward_container.h"
#include "game/lab/random_blob_timer.h"
#include "game/menus/level_selector_panel.h"
#include "game/menus/main_menu_panel_controller.h"
#include "game/menus/menu_fixture.h"
#include "game/player/player_data.h"
#include "game/player/protected_player_prefs.h"
#include "game/player/time_manager.h"
#include "game/services/local_video_ad_adapter.h"
#include "game/services/plugin_manager.h"

namespace {

using game::DailyRewardContainer;
using game::LevelSelectorPanel;
using game::MainMenuPanelController;
using game::RandomBlobTimer;
using game::ScreenIds;
using game::TimeManager;

// The real menu scene, online, with the local video stand-in answering.
class LabMenuOffersTest : public ::testing::Test, public menu_testing::MenuScene {
 protected:
  LabMenuOffersTest() {
    StartServices(false);
    online = true;
  }
  MainMenuPanelController* Hub() { return ScreenOf<MainMenuPanelController>(MainMenuPanelController::kId); }
  LevelSelectorPanel* Map() { return ScreenOf<LevelSelectorPanel>(LevelSelectorPanel::kId); }
  void WatchVideo() {
    // The length is read from the adapter, with 0.2 s on top so that the last frame lies past the
    // end of the video.
    t.StepSeconds(game::PluginManager::localVideos()->videoSeconds + 0.2, frameSeconds);
    Settle();
  }
  bool ExitQuestionShown() { return IsShown(game::MessagePopupController::kId); }
  std::string Text(const char* key) { return game::LocalizationManager::Instance()->GetString(key); }
  // Glass 1 empty, glass 0 holding the player's first blob.
  void EmptySecondGlass() {
    // The list is cut to one record and a second is pushed, so its size matches
    // numberOfBlobHolders whatever it held before. The empty glass is marked twice, by recipeId -1
    // and by its state.
    game::PlayerData& player = data();
    player.numberOfBlobHolders = 2;
    player.OwnBlobs.resize(1, game::BlobStruct(0));
    player.OwnBlobs.push_back(game::BlobStruct(1));
    player.OwnBlobs.back().recipeId = -1;
    player.OwnBlobs.back().state = game::HolderState::Empty;
  }
};

TEST_F(LabMenuOffersTest, TheMainMenuCrateOpensForAVideoAndItsCardTakesTheBackKeyUntilClosed) {
  Start();
  ASSERT_EQ(Current(), MainMenuPanelController::kId);
  DailyRewardContainer* crate = Hub()->gameObject().GetComponentInChildren<DailyRewardContainer>();
  ASSERT_NE(crate, nullptr);
  EXPECT_TRUE(crate->gameObject().activeInHierarchy());
  EXPECT_EQ(crate->containerTimer->text(), Text("ID_OPEN")) << "a new player finds the crate ready";
  EXPECT_FALSE(Hub()->dailyReward->activeSelf());

  TapOn(crate->gameObject());
  WatchVideo();
  EXPECT_TRUE(crate->containerOpen);
  EXPECT_TRUE(Hub()->dailyReward->activeSelf()) << "the reward card is the hub's daily reward view";
  // Both times are in ticks; five seconds of tolerance cover the time that passes between the
  // payout and this check.
  EXPECT_NEAR(static_cast<double>(data().nextOpening - TimeManager::Now()), static_cast<double>(DailyRewardContainer::kDay),
              static_cast<double>(5 * TimeManager::TicksPerSecond));
  t.PressKey(engine::KeyCode::Escape);
  Settle();
  EXPECT_FALSE(ExitQuestionShown()) << "the card takes the back key";

  TapOn(crate->closeButton->gameObject());
  Settle();
  EXPECT_FALSE(crate->containerOpen);
  EXPECT_FALSE(Hub()->dailyReward->activeSelf());
  // Only the hours are compared: a day less the moments already gone reads 23:59 and some seconds.
  EXPECT_EQ(crate->containerTimer->text().substr(0, 3), "23:");
  // The same key now brings up the exit question, which shows that the earlier press was taken by
  // the card and not simply lost.
  t.PressKey(engine::KeyCode::Escape);
  Settle();
  EXPECT_TRUE(ExitQuestionShown());
}

TEST_F(LabMenuOffersTest, TheLevelSelectorOfferMakesATrialInTheFirstEmptyGlassAndLeavesTheOthers) {
  Start();
  EmptySecondGlass();
  const int firstRecipe = data().OwnBlobs[0].recipeId;
  Open(LevelSelectorPanel::kId);
  ASSERT_EQ(Map()->firstEmpty, 1);
  ASSERT_TRUE(Map()->tryRandomBlob->activeInHierarchy());
  RandomBlobTimer* offer = Map()->tryRandomBlob->GetComponent<RandomBlobTimer>();
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->buttonAvailable);
  EXPECT_EQ(offer->containerTimer->text(), Text("ID_TRYRANDOM"));

  TapOn(offer->button->gameObject());
  WatchVideo();
  // The lab is open and the cooldown stored as soon as the video ends; the blob itself needs the
  // seconds stepped below.
  EXPECT_EQ(Current(), ScreenIds::kLaborPanel);
  EXPECT_GT(game::ProtectedPlayerPrefs::GetLong(RandomBlobTimer::kCooldownKey, 0), TimeManager::Now());
  t.StepSeconds(5, frameSeconds);
  EXPECT_TRUE(data().OwnBlobs[1].trialBlob);
  EXPECT_GE(data().OwnBlobs[1].recipeId, 1);
  EXPECT_EQ(data().OwnBlobs[0].recipeId, firstRecipe) << "the blob in glass 0 stays";
  EXPECT_FALSE(data().OwnBlobs[0].trialBlob);
}

TEST_F(LabMenuOffersTest, WithEveryGlassFilledTheLevelSelectorHidesTheOffer) {
  Start();
  data().numberOfBlobHolders = 1;
  data().OwnBlobs.resize(1, game::BlobStruct(0));
  // Guards the setup: resize() keeps an existing record with its state, and an empty glass here
  // would make the checks below meaningless.
  ASSERT_NE(data().OwnBlobs[0].state, game::HolderState::Empty);
  Open(LevelSelectorPanel::kId);
  EXPECT_EQ(Map()->firstEmpty, -1);
  EXPECT_FALSE(Map()->tryRandomBlob->activeSelf());
}

// Where a player meets the crate and the offer, landscape and upright.
TEST(LabMenuOffersScreenshotTest, TheCrateOnTheMenuAndTheOfferOnTheMap) {
  for (const menu_testing::Shape& shape : {menu_testing::kShapes[0], menu_testing::kShapes[3]}) {
    SCOPED_TRACE(shape.name);
    menu_testing::MenuScene menu(menu_testing::MenuScene::Window(shape.width, shape.height));
    // The skip returns from the whole test, so without a window the second shape is not tried
    // either.
    if (!menu.HasWindow()) GTEST_SKIP() << "no offscreen GL here";
    menu.StartServices(false);
    menu.online = true;
    menu.frameSeconds = 0.1;
    menu.Start();
    const std::string suffix = std::string("_") + shape.name;
    menu.Shot("menu_daily_crate" + suffix);
    auto* hub = menu.ScreenOf<MainMenuPanelController>(MainMenuPanelController::kId);
    DailyRewardContainer* crate = hub->gameObject().GetComponentInChildren<DailyRewardContainer>();
    ASSERT_NE(crate, nullptr);
    menu.TapOn(crate->gameObject());
    // This one wait covers the video and 1.5 s more, so that the shot shows the opened card.
    menu.Settle(game::PluginManager::localVideos()->videoSeconds + 1.5);
    menu.Shot("menu_daily_crate_open" + suffix);
    // Closed before the map opens, so that the card does not lie over the next shot.
    crate->CloseContainer();
    menu.Open(LevelSelectorPanel::kId);
    menu.Shot("menu_random_blob_offer" + suffix);
  }
}

}  // namespace
