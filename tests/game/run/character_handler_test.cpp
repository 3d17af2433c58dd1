/*
 * Checks how a run is spawned, restarted and continued through the handler, and what it leaves in
 * the events, the stored try count and the analytics log. After a death a new blob comes from
 * RestartCharacter followed by StartGame, whose argument tells a continue (true) from a fresh try
 * (false). Where the blob appears is settled beforehand by moving the spawn, either directly or
 * through a checkpoint snapshot. Results are read from RunFixture's event list,
 * ProtectedPlayerPrefs and the log file that RunAnalytics parses.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/run_links.h"
#include "game/run/offset_scroller.h"
#include "game/services/analytics_manager.h"
#include "game/services/service_event_log.h"
#include "game/services/trelm_util.h"
#include "game/run/run_fixture.h"

using game::CharacterMover;
using game::GameStateController;
using run_testing::RunFixture;

namespace {

// The analytics events of the run, as "name try=n" in the order sent.
std::vector<std::string> RunAnalytics(const RunFixture& run) {
  std::ifstream in(run.t.dataDir() / game::ServiceEventLog::kFileName);
  std::vector<std::string> events;
  for (std::string line; std::getline(in, line);) {
    // With exceptions switched off, a line that is no JSON gives a discarded value, which fails
    // is_object and is skipped.
    const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
    if (!e.is_object() || !e.contains("event")) continue;
    const std::string name = e["event"];
    if (name.find("level") == std::string::npos && name.find("Level") == std::string::npos) continue;
    events.push_back(name + " try=" + e["parameters"].value("try", std::string("?")));
  }
  return events;
}

// Plays the part of a level's checkpoint: StartFromCheckPoint finds it by its ID. TopPosition lies
// 6 units above the base, and a spawn under inverted gravity is measured from there.
struct CheckPoint : engine::Behaviour, game::ICheckPointSpawn {
  int CheckPointID() const override { return id; }
  engine::Vec3 SpawnPosition() const override { return transform().position(); }
  engine::Vec3 TopPosition() const override { return transform().position() + engine::Vec3(0, 6, 0); }
  int id = 0;
};

struct CharacterHandlerTest : testing::Test {
  CharacterHandlerTest() {
    // The member run is built before this body, so its engine is already there when the analytics
    // start up.
    game::AnalyticsManager::Initialize();
    run.Floor();
  }
  RunFixture run;

  // A death, then what the in-game panel does for a restart in place.
  void DieAndRestart() {
    run.handler->ActualCharacter()->Die(true, true, true);
    run.state->RestartValues();
    run.state->AnnouncePopulation();
    // Has to come before StartGame, which spawns nothing when it is called again without a
    // restart.
    run.handler->RestartCharacter();
    run.state->SaveLevelData(0, false);
    run.level->RestartLevel(false);
    run.handler->StartGame(false);
    run.Steps(1);
  }
};

TEST_F(CharacterHandlerTest, ARunBeginsWithItsEventsThenTheBlobThenTheStartAnalytics) {
  run.events->clear();
  // Looks at the handler while the starting event is being sent; "no blob yet" in the expected
  // list is what proves that the event comes before the spawn.
  engine::ScopedConnection spawned = run.state->OnGameStarting().Add([this] {
    run.events->push_back(run.handler->ActualCharacter() ? "a blob already" : "no blob yet");
  });
  engine::ScopedConnection platforms =
      run.state->OnPopulationChange().Add([this](float n) { run.events->push_back("platforms " + std::to_string(int(n))); });
  CharacterMover* blob = run.StartRun();
  ASSERT_NE(blob, nullptr);
  run.Steps(30);
  run.state->CountPlatform();
  blob->Die(true, true, true);
  EXPECT_EQ(*run.events, (std::vector<std::string>{"starting", "no blob yet", "try", "platforms 1", "lose"}));
  EXPECT_EQ(RunAnalytics(run), (std::vector<std::string>{"levelStarted try=1", "levelFinished try=1"}));
  EXPECT_EQ(run.state->currentGameState(), game::GameState::GameEnded);
}

TEST_F(CharacterHandlerTest, ARestartSpawnsAFreshBlobAtTheStartAndCountsTheTry) {
  CharacterMover* first = run.StartRun();
  run.Steps(40);
  // Kept as a number because the first blob is destroyed later; after the restart its pointer is
  // only compared, not followed.
  const float ranTo = RunFixture::At(first).x;
  run.state->CountPlatform();
  DieAndRestart();
  CharacterMover* second = run.handler->ActualCharacter();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_LT(RunFixture::At(second).x, ranTo);
  // The tolerance leaves room for the distance run in the one step since the spawn.
  EXPECT_NEAR(RunFixture::At(second).x, 0, 0.2f);
  EXPECT_EQ(run.state->ActualPlatforms, 0);
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("Run test_try", 0), 2);
  EXPECT_EQ(*run.events, (std::vector<std::string>{"starting", "try", "lose", "starting", "try"}));
  EXPECT_EQ(run.state->currentGameState(), game::GameState::GameStarted);
  run.Steps(1);
  EXPECT_TRUE(engine::FindObjectsOfType<CharacterMover>().size() == 1) << "the dead blob is gone";
}

TEST_F(CharacterHandlerTest, ARepeatedStartSpawnsNothingAndLogsTheStartOnce) {
  CharacterMover* blob = run.StartRun();
  run.handler->StartGame(false);
  run.Steps(1);
  EXPECT_EQ(run.handler->ActualCharacter(), blob);
  EXPECT_EQ(*run.events, (std::vector<std::string>{"starting", "try"}));
  EXPECT_EQ(RunAnalytics(run), (std::vector<std::string>{"levelStarted try=1"}));
}

TEST_F(CharacterHandlerTest, AContinueSpawnsAtTheCheckpointCountingNoTryAndLoggingNoStart) {
  auto* checkPoint = engine::GameObject::Create("CheckPoint")->AddComponent<CheckPoint>();
  checkPoint->id = 7;
  checkPoint->transform().SetPosition({30, 1, 0});
  CharacterMover* first = run.StartRun();
  run.Steps(30);
  first->Die(true, true, true);
  game::CheckPointData snapshot;
  snapshot.checkPointID = 7;
  run.state->SaveLevelData(0, false);
  run.state->StartFromCheckPoint(snapshot);
  run.handler->RestartCharacter();
  run.handler->StartGame(true);
  run.Steps(1);
  EXPECT_TRUE(run.state->startedFromCheckPoint);
  EXPECT_NEAR(RunFixture::At(run.handler->ActualCharacter()).x, 30, 0.2f);
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("Run test_try", 0), 1);
  EXPECT_EQ(RunAnalytics(run), (std::vector<std::string>{"levelStarted try=1", "levelFinished try=1"}));

  // Under inverted gravity the blob comes back one unit under the beam's top.
  snapshot.gravityInversed = true;
  run.state->StartFromCheckPoint(snapshot);
  // The base is at y 1 and the top at 1 + 6 = 7; one unit less gives 6.
  EXPECT_EQ(run.handler->spawnPosition->transform().position(), engine::Vec3(30, 6, 0));
  // A checkpoint that is gone leaves the spawn where it was.
  snapshot.checkPointID = 8;
  run.state->StartFromCheckPoint(snapshot);
  EXPECT_EQ(run.handler->spawnPosition->transform().position(), engine::Vec3(30, 6, 0));
}

TEST_F(CharacterHandlerTest, AContinueRunningLeftDoesNotMakeLaterRunsFromTheStartRunLeft) {
  auto* streaks = engine::GameObject::Create("Streaks")->AddComponent<game::OffsetScroller>();
  run.StartRun()->Die(true, true, true);
  // The true makes the spawn run left. Place and direction both belong to the spawn and stay with
  // it until it is moved again.
  run.handler->MoveSpawnTo({30, 1, 0}, true);
  run.handler->RestartCharacter();
  run.handler->StartGame(true);
  run.Steps(1);
  EXPECT_EQ(run.handler->ActualCharacter()->runningDirection, -1);
  EXPECT_EQ(streaks->direction, -1) << "the background runs the blob's way";
  // Restart in place: still at the checkpoint, still left.
  DieAndRestart();
  EXPECT_EQ(run.handler->ActualCharacter()->runningDirection, -1);
  // The direction has to be set, not flipped: flipping it at a second left spawn would give -1 *
  // -1 = 1.
  EXPECT_EQ(streaks->direction, -1) << "a second left spawn does not turn it back";
  // Restart from the beginning.
  run.handler->ActualCharacter()->Die(true, true, true);
  // Resets the direction along with the place; otherwise the next run would set off to the left
  // from the start.
  run.handler->MoveSpawnToStart();
  run.handler->RestartCharacter();
  run.handler->StartGame(false);
  run.Steps(1);
  CharacterMover* fromStart = run.handler->ActualCharacter();
  EXPECT_EQ(fromStart->runningDirection, 1);
  EXPECT_EQ(streaks->direction, 1);
  EXPECT_NEAR(RunFixture::At(fromStart).x, 0, 0.2f);
}

TEST_F(CharacterHandlerTest, ATestRunStartsWithoutATryOrAnalytics) {
  run.state->SetSceneMode(game::SceneMode::Test);
  run.events->clear();
  // StartTest replaces StartRun here and is given the spawn point directly. The try count of 0 and
  // the empty log checked below keep trial runs out of the player's numbers.
  run.handler->StartTest({12, 3, 0});
  run.Steps(1);
  ASSERT_NE(run.handler->ActualCharacter(), nullptr);
  EXPECT_NEAR(RunFixture::At(run.handler->ActualCharacter()).x, 12, 0.2f);
  EXPECT_EQ(*run.events, (std::vector<std::string>{"starting"}));
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("Run test_try", 0), 0);
  EXPECT_TRUE(RunAnalytics(run).empty());
}

TEST(CharacterHandlerTutorialTest, LevelsOneAndThreeOfTheFirstWorldAreTutorialGames) {
  // Worlds count from 0, so the first world is 0. Level 1 in world -1 shows that the level number
  // by itself is not enough.
  struct Case {
    int number, world;
    bool tutorial;
  } cases[] = {{1, 0, true}, {3, 0, true}, {2, 0, false}, {3, 1, false}, {1, -1, false}};
  for (const Case& c : cases) {
    RunFixture run({.number = c.number, .world = c.world});
    run.Floor();
    run.StartRun();
    EXPECT_EQ(run.state->isTutorialGame, c.tutorial) << c.number << " " << c.world;
  }
}

TEST_F(CharacterHandlerTest, TheRecordMarkerStandsAtTheFarthestDeath) {
  engine::GameObject* marker = engine::GameObject::Create("Record");
  run.level->recordPoint = marker;
  CharacterMover* blob = run.StartRun();
  run.Steps(60);
  const engine::Vec3 at = RunFixture::At(blob);
  blob->Die(true, true, true);
  run.handler->RestartCharacter();
  run.handler->StartGame(false);
  // No step is run after StartGame, so the marker must already have been moved by the calls before
  // this. Both x and y are compared because the record keeps both.
  EXPECT_NEAR(marker->transform().position().x, at.x, 1e-4f);
  EXPECT_NEAR(marker->transform().position().y, at.y, 1e-4f);
}

}  // namespace
