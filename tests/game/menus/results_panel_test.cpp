/*
 * Tests the end of a run, from the plain scoring rules up to the results screen in a loaded level.
 * ResultsScene announces a level, loads the game scene and keeps its state controller. A test then
 * sets the run's counters, calls Open with "win", "lose" or "skip", and checks the stored values,
 * the coins and the page shown. The counters and checkpoint data must be set before Open, because
 * the screen works from them as it opens. Waits are sized to outlast the wheel, the videos and the
 * star animation.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "game/foundation/messenger.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/menus/level_button_manager.h"
#include "game/menus/results_panel_controller.h"
#include "game/menus/review_popup_controller.h"
#include "game/menus/spin.h"
#include "game/player/player_data.h"
#include "game/run/ui_handler.h"
#include "game/services/local_video_ad_adapter.h"
#include "game/services/plugin_manager.h"
#include "menu_fixture.h"

namespace {

using game::GameStateController;
using game::ResultsPanelController;
using game::Spin;

TEST(ResultsScoringTest, StarsFollowThePlatformsTouched) {
  // The bounds are no plain percentage: 1 of 2 earns two stars, while 3 of 5 and 6 of 10 earn one.
  // Three stars take an exact match, so 0 of 0 gives three but 1 of 0 gives two.
  struct Case {
    int touched, platforms, stars;
  } cases[] = {
      {0, 0, 3},  // nothing to touch: a full run
      {1, 0, 2},  {0, 5, 0},  {1, 5, 1}, {3, 5, 1}, {4, 5, 2}, {5, 5, 3},
      {1, 1, 3},  {1, 2, 2},  {2, 2, 3}, {7, 10, 2}, {6, 10, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResultsPanelController::StarsFor(c.touched, c.platforms), c.stars) << c.touched << "/" << c.platforms;
  }
}

TEST(ResultsScoringTest, ARatingIsRecordedOnlyForAPlainOnlineId) {
  struct Case {
    // The id is what follows the semicolon. It comes back empty when there is no semicolon, more
    // than one, nothing behind it, or other characters among the digits.
    const char* name;
    const char* id;
  } cases[] = {{"Hills;1234", "1234"}, {"Own level", ""}, {"Bad;12,5,10*99", ""}, {"Two;1;2", ""}, {"Empty;", ""}};
  for (const Case& c : cases) EXPECT_EQ(ResultsPanelController::RatedLevelId(c.name), c.id) << c.name;
}

TEST(SpinDrawTest, TheRunningSumOfAscendingChancesPicksTheSlice) {
  // The pairs hold a slice and its chance, smallest chance first. The running sums are 10, 30 and
  // 100, so draws 0 to 9 give slice 2, 10 to 29 slice 0 and 30 to 99 slice 1. The draws below sit
  // on both sides of those bounds.
  const std::vector<std::pair<int, double>> sorted = {{2, 10}, {0, 20}, {1, 70}};
  for (auto [r, sector] : {std::pair{0, 2}, {9, 2}, {10, 0}, {29, 0}, {30, 1}, {99, 1}}) {
    EXPECT_EQ(Spin::DrawSector(sorted, r), sector) << r;
  }
  // The sums reach just 40, so a draw of 60 matches no entry, and the result is 0 although slice 0
  // is not in the list.
  EXPECT_EQ(Spin::DrawSector({{3, 0}, {1, 40}}, 60), 0) << "a short total leaves the rest to slice 0";
}

/// The level scene with world 1's first level, the results screen's
/// neighbours as stand-ins, and the run's counters set by the test.
class ResultsScene : public menu_testing::MenuScene {
 public:
  explicit ResultsScene(testing_support::TestEngine::Options options = Window(1280, 720), int levelNumber = 2)
      : MenuScene(std::move(options)) {
    ProbePanels({game::ScreenIds::kIngamePanel});
    ProbePopups({game::ScreenIds::kEnergyPopup, game::ScreenIds::kShopPopup});
    StartServices(false);
    // Level numbers count from 1 and the list of names from 0, so the default of 2 picks entry 1.
    level = game::LevelButtonManager::LevelName(config->Levels()[0].LevelNames()[levelNumber - 1]);
    // The level is announced before the scene loads, so the message is already waiting when the
    // scene's objects start.
    game::Messenger::Instance()->SendDefaultMessage(
        "Level", {{"ActualLevel", level}, {"LevelNumber", levelNumber}, {"WorldIndex", 0}, {"EditorMode", false}});
    t.LoadScene("Game");
    Settle();
    // The controller is fetched after the scene has loaded and settled, so the pointer belongs to
    // this scene.
    state = GameStateController::Instance();
  }

  /// Opens the screen as a run's end does: from the in-game panel.
  ResultsPanelController* Open(const char* gameState) {
    // When a test opens the screen a second time, the in-game panel comes in between, so that the
    // results really open anew and do not just stay current.
    if (Current() == ResultsPanelController::kId) {
      Manager().OpenPanel(game::ScreenIds::kIngamePanel);
      Settle(1);
    }
    // The GameState value decides which page the screen shows.
    Manager().OpenPanel(ResultsPanelController::kId, game::ValueTable{{"GameState", std::string(gameState)}});
    Settle(3);
    return ScreenOf<ResultsPanelController>(ResultsPanelController::kId);
  }
  /// A run that touched `touched` of `platforms` platforms and took `coins`.
  void Run(int touched, int platforms, int coins) {
    game::LevelManager::Instance()->ActualLevel().numberOfPlatfroms = platforms;
    state->ActualPlatforms = touched;
    state->ActualCoin = coins;
  }
  // A result of -1 means that nothing was stored, which keeps a missing value apart from a stored
  // 0.
  int Stored(const char* suffix) {
    return game::ProtectedPlayerPrefs::GetInt(GameStateController::LevelKey(level, suffix), -1);
  }
  static int Lit(const std::array<engine::Handle<engine::GameObject>, 3>& stars) {
    int lit = 0;
    // An empty handle counts as unlit, and so does a star whose parent page is hidden, since the
    // whole hierarchy has to be active.
    for (const auto& star : stars) lit += star && star->activeInHierarchy();
    return lit;
  }

  // The level's name, from which LevelKey forms the keys of its stored stars and percent.
  std::string level;
  GameStateController* state = nullptr;
};

// The stars a win lights are the stars it saves, for every platform count
// (levels of one and two platforms have empty middle stages).
TEST(ResultsPanelTest, AWinLightsAndSavesTheSameStarsAndBanksTheCoins) {
  struct Case {
    int touched, platforms, stars;
  } cases[] = {{1, 1, 3}, {2, 2, 3}, {1, 2, 2}, {5, 5, 3}, {4, 5, 2}, {1, 5, 1}};
  for (const Case& c : cases) {
    ResultsScene scene(menu_testing::MenuScene::Window(320, 180));
    // The starting balance is not assumed; the check below looks at the 12 coins gained.
    const int before = scene.data().coin();
    scene.Run(c.touched, c.platforms, 12);
    ResultsPanelController* results = scene.Open("win");
    ASSERT_NE(results, nullptr);
    scene.Settle(6);
    EXPECT_EQ(scene.Stored(GameStateController::kStarsKey), c.stars) << c.touched << "/" << c.platforms;
    EXPECT_EQ(ResultsScene::Lit(results->Stars()), c.stars) << c.touched << "/" << c.platforms;
    // A win stores 100 percent whatever share of the platforms was touched: 1 of 5 gives one star
    // and still 100.
    EXPECT_EQ(scene.Stored(GameStateController::kPercentKey), 100);
    EXPECT_EQ(scene.data().coin(), before + 12);
    EXPECT_TRUE(results->winPanel->activeInHierarchy());
  }
}

// A loss keeps the best stars and raises only the best percent.
TEST(ResultsPanelTest, ALossKeepsTheStoredStarsAndOnlyTheBestPercent) {
  ResultsScene scene;
  game::ProtectedPlayerPrefs::SetInt(GameStateController::LevelKey(scene.level, GameStateController::kStarsKey), 2);
  game::ProtectedPlayerPrefs::SetInt(GameStateController::LevelKey(scene.level, GameStateController::kPercentKey), 60);
  // This run's 40 lies below the stored 60, so writing the latest percent in place of the best
  // would show.
  scene.state->percent = 40;
  scene.state->bestPercent = 40;
  // An activated checkpoint is what gives the player somewhere to continue from, so the lose state
  // shows the continue page.
  scene.state->cpData.alreadyActivatedCheckPointIDs = {1};
  ResultsPanelController* results = scene.Open("lose");
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(scene.Stored(GameStateController::kStarsKey), 2);
  EXPECT_EQ(scene.Stored(GameStateController::kPercentKey), 60);
  EXPECT_TRUE(results->continuePanel->activeInHierarchy());
  EXPECT_FALSE(results->winPanel->activeInHierarchy());
}

// Coming back from the shop, frames after the page opened, shows the new
// coin count on the continue page.
TEST(ResultsPanelTest, TheContinuePageReadsTheCoinsAgainAfterTheShop) {
  ResultsScene scene;
  scene.state->cpData.alreadyActivatedCheckPointIDs = {1};
  ResultsPanelController* results = scene.Open("lose");
  ASSERT_NE(results, nullptr);
  scene.Settle(10);
  scene.profile->AddCoin(500);
  // The flag works once: the page clears it when it takes notice, and that clearing is what the
  // test observes.
  scene.data().returnedFromShop = true;
  scene.Settle(1);
  EXPECT_FALSE(scene.data().returnedFromShop);
}

// Two paid continues in one visit cost 40 and then 41 coins.
TEST(ResultsPanelTest, PaidContinuesCostMoreEachTime) {
  ResultsScene scene;
  // The restart count is static, so it is set to a known value. The two continues raise it from 1
  // to 3.
  GameStateController::SetRestarts(1);
  scene.profile->AddCoin(200);
  const int start = scene.data().coin();
  scene.state->cpData.alreadyActivatedCheckPointIDs = {1};
  ResultsPanelController* results = scene.Open("lose");
  ASSERT_NE(results, nullptr);
  results->ButtonContinueFromCheckPoint(false);
  EXPECT_EQ(scene.data().coin(), start - 40);
  scene.Settle(1);
  results = scene.Open("lose");
  results->ButtonContinueFromCheckPoint(false);
  // The total is 40 for the first continue and 41 for the second, 81 in all.
  EXPECT_EQ(scene.data().coin(), start - 81);
  EXPECT_EQ(GameStateController::restarts(), 3);
}

// A continue takes the counts of the checkpoint's moment, and the HUD shows
// them at once, not after the next pickup.
TEST(ResultsPanelTest, AContinueShowsTheCheckpointsCountsInTheHud) {
  ResultsScene scene;
  // The run's 7 coins and 4 in vial1 differ from the checkpoint's 2 and 1, so a HUD that was not
  // refreshed would still show the old numbers.
  scene.Run(3, 5, 7);
  scene.state->vial1 = 4;
  game::CheckPointData& cp = scene.state->cpData;
  cp.alreadyActivatedCheckPointIDs = {1};
  cp.numberOfCandies = 2;
  cp.vial1 = 1;
  // The continue is paid with coins, so the player needs enough of them to be let through.
  scene.profile->AddCoin(100);
  ResultsPanelController* results = scene.Open("lose");
  ASSERT_NE(results, nullptr);
  results->ButtonContinueFromCheckPoint(false);
  scene.Settle(1);
  game::UIHandler* hud = game::UIHandler::Instace();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->actualCoin && hud->actualVial1);
  EXPECT_EQ(hud->actualCoin->text(), "2");
  EXPECT_EQ(hud->actualVial1->text(), "1");
}

// The wheel multiplies the run's coins once; while it turns the back key
// stays, and after its end the back key leaves for the menu.
TEST(ResultsPanelTest, TheWheelMultipliesTheCoinsAndGivesTheBackKeyBack) {
  ResultsScene scene;
  scene.Run(3, 3, 10);
  ResultsPanelController* results = scene.Open("win");
  ASSERT_NE(results, nullptr);
  // The run's coins must be banked before the balance is noted, or they would be mistaken for
  // winnings of the wheel.
  scene.Settle(2.5);
  const int banked = scene.data().coin();
  // A full count of video spins makes the next spin free, so the wheel starts without a video and
  // the count returns to 0.
  engine::PlayerPrefs::SetInt(Spin::kSpinCountKey, Spin::kVideoSpinsPerFreeSpin);
  results->HideSpin();  // the sixth spin is free
  EXPECT_FALSE(results->enableBack);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Spin::kSpinCountKey), 0);
  const int sector = results->spin->targetSector();
  ASSERT_TRUE(sector == 2 || sector == 3) << sector;
  // The slice is drawn at random, so the factor is read from the slice that was picked.
  const int factor = results->spin->Pie[static_cast<std::size_t>(sector)].multiplyAmount;
  // The key press counts as handled even though it does nothing, and the game scene stays active.
  EXPECT_TRUE(results->OnBackButtonPressed());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game") << "the back key waits for the wheel";
  scene.Settle(8);
  // The bank already holds the run's 10 coins, so just the rest is added: a factor of 3 would pay
  // 20 more, for 30 in total.
  EXPECT_EQ(scene.data().coin(), banked + 10 * (factor - 1));
  EXPECT_EQ(scene.state->ActualCoin, 10 * factor);
  EXPECT_TRUE(results->enableBack);
}

// A wheel tap whose video pays nothing leaves the back key working.
TEST(ResultsPanelTest, AnUnrewardedWheelVideoLeavesTheBackKeyWorking) {
  ResultsScene scene;
  scene.Run(3, 3, 10);
  ResultsPanelController* results = scene.Open("win");
  ASSERT_NE(results, nullptr);
  scene.Settle(2.5);
  // The spin count was not filled up here, so the wheel has to go through a video, and this one is
  // skipped.
  game::PluginManager::localVideos()->SetOutcome(game::LocalVideoAdAdapter::Outcome::Skip);
  results->HideSpin();
  scene.Settle(game::PluginManager::localVideos()->videoSeconds + 1);
  EXPECT_FALSE(results->spin->AlreadySpinned());
  // A skipped video does not count towards the free spin.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Spin::kSpinCountKey), 0);
  results->OnBackButtonPressed();
  EXPECT_TRUE(results->enableBack);
}

TEST(ResultsPanelTest, TheSkipPageNamesTheNextLevel) {
  ResultsScene scene;
  ResultsPanelController* results = scene.Open("skip");
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->skipPanel->activeInHierarchy());
  // The scene plays entry 1 of the world's list, so the next level is entry 2.
  EXPECT_EQ(results->nextLevelName,
            game::LevelButtonManager::LevelName(scene.config->Levels()[0].LevelNames()[2]));
}

// Three token continues per visit; after them the video takes over even with
// tokens left, and it takes none.
TEST(ResultsPanelTest, AfterThreeTokenContinuesTheVideoTakesOver) {
  ResultsScene scene;
  scene.profile->AddRevieTokken(5);
  ResultsPanelController* results = nullptr;
  for (int i = 0; i < 3; ++i) {
    // The checkpoint is set again before each loss, so that the screen opens on the continue page.
    scene.state->cpData.alreadyActivatedCheckPointIDs = {1};
    results = scene.Open("lose");
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->continueRevive->activeInHierarchy()) << i;
    // One button method serves both ways: it takes a token while the revive offer is shown and
    // plays a video once that offer is gone.
    results->ButtonContinueFromCheckPointVideo();
    scene.Settle(1);
  }
  // Three of the five tokens are spent. The two left over show that the limit per visit, not an
  // empty purse, brings up the video.
  EXPECT_EQ(scene.data().reviveToken(), 2);
  scene.state->cpData.alreadyActivatedCheckPointIDs = {1};
  results = scene.Open("lose");
  EXPECT_FALSE(results->continueRevive->activeInHierarchy());
  EXPECT_TRUE(results->continueVideo->activeInHierarchy());
  results->ButtonContinueFromCheckPointVideo();
  scene.Settle(game::PluginManager::localVideos()->videoSeconds + 1);
  EXPECT_EQ(scene.data().reviveToken(), 2) << "the video continue takes no token";
  EXPECT_EQ(results->vidCounter, 2);
}

// A skip for a video gives a level without stars its first one and leaves
// better levels as they are.
TEST(ResultsPanelTest, ASkipForAVideoGivesAStarlessLevelOneStar) {
  for (auto [before, after] : {std::pair{0, 1}, std::pair{2, 2}}) {
    ResultsScene scene(menu_testing::MenuScene::Window(320, 180));
    game::ProtectedPlayerPrefs::SetInt(GameStateController::LevelKey(scene.level, GameStateController::kStarsKey), before);
    ResultsPanelController* results = scene.Open("skip");
    ASSERT_NE(results, nullptr);
    results->ButtonNextLevelForVideo();
    // The star is given after the video has been watched, so the wait covers its full length and a
    // little more.
    scene.Settle(game::PluginManager::localVideos()->videoSeconds + 0.5);
    EXPECT_EQ(scene.Stored(GameStateController::kStarsKey), after) << before;
  }
}

// The tenth level's win asks for a rating until the player has answered.
TEST(ResultsPanelTest, TheTenthLevelAsksForARatingUntilOneIsGiven) {
  ResultsScene scene(menu_testing::MenuScene::Window(320, 180), 10);
  scene.Run(3, 3, 0);
  scene.Open("win");
  // The popup must be on top before its controller is fetched and used.
  ASSERT_EQ(scene.TopPopup(), game::ReviewPopupController::kId);
  auto* review = scene.ScreenOf<game::ReviewPopupController>(game::ReviewPopupController::kId);
  review->SetStar(2);
  review->Rate();
  scene.Settle();
  EXPECT_FALSE(review->gameObject().activeInHierarchy());
  EXPECT_TRUE(scene.data().rateItSupressed);
  // This is a second win on the same level, so the one thing that can hold the question back is
  // the answer just recorded.
  scene.Open("win");
  EXPECT_FALSE(review->gameObject().activeInHierarchy()) << "asked again after an answer";
}

TEST(ResultsPanelTest, OnlyTheTenthLevelAsksForARating) {
  // Level 9 sits right below the one that asks, so a bound that is off by one would open the popup
  // here.
  ResultsScene scene(menu_testing::MenuScene::Window(320, 180), 9);
  scene.Run(3, 3, 0);
  scene.Open("win");
  EXPECT_TRUE(scene.TopPopup().empty()) << scene.TopPopup();
}

// The fixture is empty because the window size comes from the parameter, so the scene is built
// inside the test body.
class ResultsScreenshotTest : public ::testing::TestWithParam<menu_testing::Shape> {};

// One test per screen shape, so that ctest runs them side by side.
TEST_P(ResultsScreenshotTest, WinLoseSkipAndTheWheel) {
  const menu_testing::Shape& shape = GetParam();
  ResultsScene scene(menu_testing::MenuScene::Window(shape.width, shape.height));
  // With 4 of 5 platforms the run earns two stars, so the picture shows both lit and unlit ones.
  scene.Run(4, 5, 23);
  scene.state->vial1 = 2;
  scene.state->vial3 = 1;
  scene.state->recipeSnippets = 1;
  scene.Open("win");
  scene.Settle(4);
  scene.Shot(std::string("results_win_") + shape.name);
  // The wheel is photographed in one shape alone. At 2.2 seconds it is still turning; the further
  // 6 bring the wait past the 8 seconds in which the wheel test expects it to have paid.
  if (std::string(shape.name) == "16x9") {
    auto* results = scene.ScreenOf<ResultsPanelController>(ResultsPanelController::kId);
    engine::PlayerPrefs::SetInt(Spin::kSpinCountKey, Spin::kVideoSpinsPerFreeSpin);
    results->HideSpin();
    scene.Settle(2.2);
    scene.Shot("results_wheel_turning");
    scene.Settle(6);
    scene.Shot("results_wheel_paid");
  }
  // Set after the win and before the loss, so that the lose picture shows the continue page.
  scene.state->cpData.alreadyActivatedCheckPointIDs = {1};
  scene.Open("lose");
  scene.Settle(1);
  scene.Shot(std::string("results_lose_") + shape.name);
  scene.Open("skip");
  scene.Settle(1);
  scene.Shot(std::string("results_skip_") + shape.name);
}

// The shape's name ends up both in the test's name and in its picture files, so a failing test is
// easily matched to its images.
INSTANTIATE_TEST_SUITE_P(Shapes, ResultsScreenshotTest, ::testing::ValuesIn(menu_testing::kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
