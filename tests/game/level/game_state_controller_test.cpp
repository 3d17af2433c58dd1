/*
 * Takes the level's state object through starts, pauses, endings and saves, and checks what
 * reaches the stored preferences, the player's data and the listeners. The fixture makes the state
 * object, the profile and a level; Run plays a run, the test saves it with SaveLevelData, and
 * Stored reads back the keys that begin with the level's name. Stored values carry over from run
 * to run within a test, so the order of the cases matters. The rules for stars, reward gates and
 * keys are static and are tested without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/messenger.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/level/run_links.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "support/test_engine.h"

using game::GameState;
using game::GameStateController;
using game::ProtectedPlayerPrefs;
using game::SceneMode;

namespace {

// Counts the restarts asked for and ignores moves of the spawn point.
struct Spawner : engine::Behaviour, game::ICharacterSpawn {
  void RestartCharacter() override { ++restarts; }
  void MoveSpawnTo(engine::Vec3, bool) override {}
  int restarts = 0;
};

// Counts how often the counter texts are refreshed.
struct Hud : engine::Behaviour, game::IRunCounterView {
  void UpdateTexts() override { ++updates; }
  int updates = 0;
};

// The run's state on a loaded level named "Lvl" (its number as given).
struct GameStateControllerTest : testing::Test {
  // Has to stay the first member: members are built in order, and the next two create game objects
  // as they are initialised.
  testing_support::TestEngine t;
  GameStateController* state = engine::GameObject::Create("GameState")->AddComponent<GameStateController>();
  game::Profile* profile = engine::GameObject::Create("Profile")->AddComponent<game::Profile>();
  game::LevelManager* level = nullptr;

  // The number 4 stands for a built-in level, while -1 makes it the player's own.
  explicit GameStateControllerTest(int levelNumber = 4) {
    game::Messenger::RegisterTemplate();
    // Clears what earlier tests stored, so that a key this test has not written gives the
    // fallback.
    ProtectedPlayerPrefs::DeleteAll();
    // The message that names the level goes out before the manager is created, and the step at the
    // end lets the manager start.
    game::Messenger::Instance()->SendDefaultMessage(
        "Level", {{"ActualLevel", std::string("Lvl")}, {"LevelNumber", levelNumber}, {"EditorMode", false}});
    level = engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
    t.Step();
  }
  // A run from its start to its end, with `platforms` touched.
  void Run(int platforms, bool win, int percent = 0) {
    state->StartGame();
    for (int i = 0; i < platforms; ++i) state->CountPlatform();
    // Set after the start and before the ending. A win always counts as 100, whatever percent was
    // passed.
    state->percent = win ? 100 : percent;
    state->EndGame(win);
  }
  // The fallback of -7 is no value a run would store, so a missing key cannot pass for a stored 0.
  static int Stored(const char* suffix, int fallback = -7) {
    return ProtectedPlayerPrefs::GetInt(std::string("Lvl") + suffix, fallback);
  }
};

struct OwnLevelStateTest : GameStateControllerTest {
  OwnLevelStateTest() : GameStateControllerTest(-1) {}
};

TEST_F(GameStateControllerTest, WinsRaiseTheStarsOnlyAndBankEveryRun) {
  game::PlayerData& player = profile->GetPlayerData();
  // The balances are read first because the checks are about gains, not about what a profile
  // starts with.
  const int coins = player.coin();
  const int dna = player.recipeSnippet();
  const float green = player.greenLiquid();
  Run(6, true);
  state->ActualCoin = 5;
  state->recipeSnippets = 2;
  state->vial1 = 1;
  state->blueprint = 1;
  state->SaveLevelData(2, true);
  EXPECT_EQ(Stored("_stars"), 2);
  EXPECT_EQ(Stored("_platforms"), 6);
  EXPECT_EQ(Stored("_percent"), 100);
  EXPECT_TRUE(ProtectedPlayerPrefs::GetBool("Lvl_DNA_Collected", false));
  EXPECT_TRUE(ProtectedPlayerPrefs::GetBool("Lvl_Blueprint_Collected", false));
  EXPECT_EQ(player.coin(), coins + 5);
  EXPECT_EQ(player.recipeSnippet(), dna + 2);
  // Liquid is capped: a vial that would pass the maximum only fills up to it.
  EXPECT_FLOAT_EQ(player.greenLiquid(), std::min(green + 1, player.maxGreenLiquid));
  EXPECT_EQ(player.dailyPurplestar, 0) << "a built-in level";

  // Without this the counters would run on from the first run. The second run then banks its own 3
  // platforms and 4 coins, which makes 5 + 4 = 9 coins in all.
  state->RestartValues();
  Run(3, true);
  state->ActualCoin = 4;
  state->SaveLevelData(1, true);
  EXPECT_EQ(Stored("_stars"), 2) << "never lowered";
  EXPECT_EQ(Stored("_platforms"), 3) << "overwritten by every win";
  EXPECT_EQ(player.coin(), coins + 9);
  EXPECT_EQ(state->StarNum, 1);
}

TEST_F(OwnLevelStateTest, AWinWithMoreStarsOnAnOwnLevelAddsTheGainToTheDailyStars) {
  game::PlayerData& player = profile->GetPlayerData();
  struct Case {
    int stars;
    int dailyAfter;
  } cases[] = {{1, 1}, {3, 3}, {2, 3}};
  // A win adds only what it gains over the best stars so far: 1 over nothing gives 1, 3 over 1
  // adds 2 and gives 3, and 2 after 3 adds nothing.
  for (const Case& c : cases) {
    Run(1, true);
    state->SaveLevelData(c.stars, true);
    EXPECT_EQ(player.dailyPurplestar, c.dailyAfter) << c.stars;
  }
}

TEST_F(GameStateControllerTest, ALossKeepsTheFarthestPercentOfTheScenesRuns) {
  // A loss at 0 percent still writes the key, so 0 is read and not the fallback.
  Run(0, false);
  state->SaveLevelData(0, false);
  EXPECT_EQ(Stored("_percent"), 0) << "a level never played";
  Run(1, false, 40);
  state->SaveLevelData(0, false);
  EXPECT_EQ(Stored("_percent"), 40);
  Run(1, false, 25);
  state->SaveLevelData(0, false);
  EXPECT_EQ(Stored("_percent"), 40) << "a shorter run keeps the best";
  Run(1, true);
  state->SaveLevelData(3, true);
  Run(1, false, 10);
  state->SaveLevelData(0, false);
  EXPECT_EQ(Stored("_percent"), 100) << "a loss after a win";
}

TEST_F(GameStateControllerTest, OnlyAPlayRunFromTheStartCountsATry) {
  struct Case {
    SceneMode mode;
    bool fromCheckPoint;
    int tries;
  } cases[] = {{SceneMode::Play, false, 1}, {SceneMode::Play, true, 1}, {SceneMode::Test, false, 1}};
  // The expected tries are a running total, as the key is not cleared between cases: the first
  // start raises it to 1, and the starts from a checkpoint and in test mode leave it there.
  for (const Case& c : cases) {
    state->SetSceneMode(c.mode);
    state->startedFromCheckPoint = c.fromCheckPoint;
    state->StartGame();
    EXPECT_EQ(Stored("_try", 0), c.tries);
    EXPECT_EQ(state->currentGameState(), GameState::GameStarted);
  }
}

TEST_F(GameStateControllerTest, AResumeGoesBackToTheRunOnlyFromAPauseAndAnEndedRunStaysEnded) {
  std::vector<GameState> seen;
  auto note = [&] { seen.push_back(state->currentGameState()); };
  note();
  state->StartGame();
  state->PauseGame(true);
  note();
  state->PauseGame(false);
  note();
  state->EndGame(false);
  // Neither this resume nor the later pause and resume may bring the ended run back to
  // GameStarted.
  state->PauseGame(false);
  note();
  state->PauseGame(true);
  state->PauseGame(false);
  note();
  EXPECT_EQ(seen, (std::vector<GameState>{GameState::None, GameState::GamePaused, GameState::GameStarted,
                                          GameState::GameEnded, GameState::GameEnded}));
}

TEST_F(GameStateControllerTest, ARunEndsOnceUntilTheNextStarts) {
  std::vector<bool> endings;
  // The listener holds endings by reference, so the connection is declared after it and is
  // therefore destroyed before it.
  engine::ScopedConnection c = state->OnGameEnding().Add([&](bool win) { endings.push_back(win); });
  state->StartGame();
  state->EndGame(false);
  // The run has already ended as a loss, so this win is not announced; only the next start allows
  // another ending.
  state->EndGame(true);
  state->StartGame();
  state->EndGame(true);
  EXPECT_EQ(endings, (std::vector<bool>{false, true}));
}

TEST_F(GameStateControllerTest, TheEditModeMakesTheEditorOnceAndTheRunModesHideIt) {
  int made = 0;
  // Counting inside the template shows whether the second switch to Edit makes another editor or
  // reuses the first.
  engine::Resources::RegisterTemplate(GameStateController::kLevelEditorTemplate, [&made] {
    ++made;
    return engine::GameObject::Create("LevelEditor");
  });
  auto* screens = engine::GameObject::Create("GuiManager")->AddComponent<game::GuiPanelManager>();
  auto* spawner = engine::GameObject::Create("Handler")->AddComponent<Spawner>();
  t.Step();
  state->SetSceneMode(SceneMode::Edit);
  state->SetSceneMode(SceneMode::Edit);
  engine::GameObject* editor = t.Find("LevelEditor");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(editor->activeSelf());
  EXPECT_FALSE(screens->gameObject().activeSelf());
  EXPECT_EQ(spawner->restarts, 0);
  // Leaving Edit swaps the two: the editor hides, the screens return, and the spawner is asked for
  // its first restart.
  state->SetSceneMode(SceneMode::Test);
  EXPECT_FALSE(editor->activeSelf());
  EXPECT_TRUE(screens->gameObject().activeSelf());
  EXPECT_EQ(spawner->restarts, 1) << "the next start spawns a fresh blob";
  EXPECT_EQ(state->sceneMode(), SceneMode::Test);
}

TEST_F(GameStateControllerTest, ARestartZeroesTheCountersAndShowsThem) {
  auto* hud = engine::GameObject::Create("Hud")->AddComponent<Hud>();
  // Every counter starts above zero, so one that the reset missed would show in the sum.
  state->ActualPlatforms = state->ActualCoin = state->recipeSnippets = state->blueprint = 3;
  state->vial1 = state->vial2 = state->vial3 = state->vial4 = 2;
  state->RestartValues();
  EXPECT_EQ(state->ActualPlatforms + state->ActualCoin + state->recipeSnippets + state->blueprint + state->vial1 +
                state->vial2 + state->vial3 + state->vial4,
            0);
  // One refresh for the whole reset, not one for each counter.
  EXPECT_EQ(hud->updates, 1);
}

TEST_F(GameStateControllerTest, TheContinuePriceOutlivesTheScene) {
  EXPECT_EQ(GameStateController::restarts(), 1);
  // The value belongs to the class and not to an object of the scene, so loading another scene
  // does not reset it.
  GameStateController::SetRestarts(3);
  t.RegisterScene("Other", [] {});
  t.LoadScene("Other");
  t.Step();
  EXPECT_EQ(GameStateController::restarts(), 3);
}

TEST(GameStateRulesTest, StarsFollowThePlatformsTouched) {
  // All platforms touched give 3 stars, even when there are none to touch. Below that, 6 of 8 and
  // 2 of 3 still give 2 while 5 of 8 gives 1, so the cut lies between 5/8 and 2/3. Touching none
  // of 8 gives 0.
  struct Case {
    int touched, count, stars;
  } cases[] = {{8, 8, 3}, {7, 8, 2}, {6, 8, 2}, {5, 8, 1}, {1, 8, 1}, {0, 8, 0}, {1, 1, 3}, {0, 0, 3}, {2, 3, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(GameStateController::StarsForRun(c.touched, c.count), c.stars) << c.touched << " of " << c.count;
  }
}

TEST(GameStateRulesTest, OnlyGatesThreeFiveAndNineRewardAWin) {
  std::vector<int> rewarded;
  // Besides the neighbours, the list holds gates that a 32-bit shift could confuse: 35 and 41 wrap
  // to 3 and 9, and must still be refused.
  for (int gate : {-1, 0, 2, 3, 4, 5, 9, 10, 31, 32, 35, 41, 64, 1 << 30}) {
    if (GameStateController::IsRewardGate(gate)) rewarded.push_back(gate);
  }
  EXPECT_EQ(rewarded, (std::vector<int>{3, 5, 9}));
}

TEST(GameStateRulesTest, BuiltInLevelsKeepTheirKeysWithoutTheFolder) {
  // The folder before the slash is dropped, and a name without one is kept whole, semicolon
  // included.
  EXPECT_EQ(GameStateController::LevelKey("Levels/Level 3", "_stars"), "Level 3_stars");
  EXPECT_EQ(GameStateController::LevelKey("Mine;42", "_try"), "Mine;42_try");
}

}  // namespace
