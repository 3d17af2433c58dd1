/*
 * Plays small levels drawn as text through a LevelRun and checks how each run ends, what it
 * records and where it resumes. A run is built from a level string and begun with Start; then
 * JumpAt steers it by the blob's position, or Play feeds it a JumpRecord, where an empty record
 * means no jump. The results are read from the run's event list, its state and the saved
 * preferences. Blob() is null once a run is lost, so the blob has to be fetched again after a
 * death, a restart or a continue. The beam test at the end only builds a level and measures it,
 * without starting a run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "game/level/vrel_atlas.h"
#include "game/run/blob_template.h"
#include "game/run/check_point.h"
#include "game/run/final_point.h"
#include "game/run/level_run.h"
#include "game/run/tube_suck_camera.h"

using game::CharacterMover;
using game::CheckPoint;
using game::JumpRecord;
using run_testing::LevelRun;

namespace {

// 40 by 8: ground along the bottom, a block to tap over, the finish.
constexpr const char* kBlockLevel = R"(finish 30 1
grid
........................................
........................................
........................................
........................................
........................................
........................................
..............#.........................
########################################
)";

// A checkpoint with a coin before it and one after, then a spike.
constexpr const char* kCheckpointLevel = R"(finish 30 1
grid
........................................
........................................
........................................
........................................
........................................
........................................
.....$..C..$.......^....................
########################################
)";

// The record of a player who jumps once the blob's middle passes `x`,
// holding on for `held` steps (1: a tap).
JumpRecord JumpAt(LevelRun& run, float x, int held, int maxSteps) {
  // The press happens once, however long the blob stays past x. The iteration that jumps advances
  // `held` steps and the others one, so a run can last up to maxSteps + held - 1 steps. The loop
  // fetches the blob anew on each pass because a step may have killed it.
  bool jumped = false;
  for (int i = 0; i < maxSteps; ++i) {
    const CharacterMover* blob = run.Blob();
    if (!blob || blob->isSucked()) break;
    if (!jumped && blob->transform().position().x >= x) {
      jumped = true;
      LevelRun::Press();
      run.Steps(held);
      LevelRun::Release();
    } else {
      run.Steps(1);
    }
  }
  // Fetched again because the loop also ends when the blob has died. A lost run has no blob left
  // to ask and gives an empty record, so only a surviving or winning blob yields its jumps.
  const CharacterMover* blob = run.Blob();
  return blob ? blob->inputRecord() : JumpRecord();
}

float FinishX(const LevelRun& run) { return run.level->FinalPoint()->transform().position().x; }

TEST(LevelRunTest, ARecordedRunOverABlockReachesTheFinishAndWinsTheSameWayEachTime) {
  std::string text;
  {
    // The inner scope ends the played run before the replays build theirs; only the text of the
    // record outlives it.
    LevelRun played(kBlockLevel, {});
    played.Start();
    text = JumpAt(played, 25.0f, 1, 900).ToText();
    ASSERT_EQ(played.events, (std::vector<std::string>{"starting", "win"})) << "played as " << text;
  }
  // The record goes through its text form here, so the replays below also check that ToText and
  // Parse keep everything a replay needs.
  const std::optional<JumpRecord> record = JumpRecord::Parse(text);
  ASSERT_TRUE(record) << text;
  // Two replays from the same record: each must give the same events and write back the same text,
  // so nothing left over from the first may influence the second.
  for (int replay = 0; replay < 2; ++replay) {
    LevelRun run(kBlockLevel, {});
    run.Start();
    CharacterMover* blob = run.Blob();
    // Starts far below any camera position, so the first step's value replaces it.
    float farthestCamera = -1e9f;
    run.Play(*record, 900);
    ASSERT_TRUE(blob && blob->isSucked()) << "the blob is in the tube";
    EXPECT_EQ(run.events, (std::vector<std::string>{"starting", "win"}));
    EXPECT_EQ(run.state->percent, 100);
    EXPECT_EQ(blob->inputRecord().ToText(), text);
    // Near the finish the camera stops while the blob runs on into the gate.
    for (int i = 0; i < 60; ++i) {
      run.Steps(1);
      farthestCamera = std::max(farthestCamera, run.CameraAt().x);
    }
    // The follow target stops kFinishStop before the finish and the camera sits xOffset from its
    // target; the extra 0.5 is slack for the camera's movement.
    EXPECT_LE(farthestCamera, FinishX(run) - game::CameraFollowTarget::kFinishStop + run.camera->xOffset + 0.5f);
    const float settled = run.CameraAt().x;
    run.Steps(30);
    EXPECT_NEAR(run.CameraAt().x, settled, 1e-3f) << "the camera rests after the finish";
    // The gate's swirl went with the blob; a restart in place brings it back.
    const game::FinalPoint* gate = run.level->FinalPoint()->GetComponent<game::FinalPoint>();
    // The gate is held across the restart on purpose: the same object must get its effect back, as
    // nothing is rebuilt in place.
    ASSERT_TRUE(gate && gate->stargateEffect);
    EXPECT_FALSE(gate->stargateEffect->activeSelf());
    run.RestartInPlace();
    EXPECT_TRUE(gate->stargateEffect->activeSelf());
  }
}

TEST(LevelRunTest, TheTubeCameraShowsTheRideIntoTheFinishAndGoesOffForTheNextRun) {
  LevelRun run(kBlockLevel, {});
  // Both objects are made after the LevelRun and wired before Start, so that the ride camera knows
  // its two cameras when the run begins.
  auto* tube = engine::GameObject::Create("Tube Camera")->AddComponent<engine::Camera>();
  auto* ride = engine::GameObject::Create("TubeSuckCamera")->AddComponent<game::TubeSuckCamera>();
  ride->tubeSuckCamera = tube;
  ride->mainCamera = run.camera->mainCam();
  run.Start();
  EXPECT_FALSE(tube->enabled());
  JumpAt(run, 25.0f, 1, 900);
  ASSERT_EQ(run.events, (std::vector<std::string>{"starting", "win"}));
  EXPECT_TRUE(tube->enabled()) << "the ride into the tube";
  // Lets the ride play on for a while, so the restart has to switch off a tube camera that is well
  // under way.
  run.Steps(60);
  run.RestartInPlace();
  EXPECT_FALSE(tube->enabled()) << "the next run shows no ride";
}

// Against the grid: a tap clears a block of one cell, early or late within
// more than half a second of running, and not one of two; a hold clears two.
TEST(LevelRunTest, ATapClearsOneCellWithTimeToSpareAndOnlyAHoldClearsTwo) {
  constexpr const char* kTwoCells = R"(finish 30 1
grid
........................................
........................................
........................................
........................................
........................................
..............#.........................
..............#.........................
########################################
)";
  struct Case {
    const char* name;
    const char* level;
    float jumpX;  // the block begins at 29.4
    int held;
    const char* outcome;
  };
  // The tap window runs from 24.0 to 28.0, that is from 5.4 to 1.4 units before the block's edge
  // at 29.4. The hold window over two cells runs from 22.5 to 26.0, or 6.9 to 3.4 units before it.
  // The tap at 25.0 lies inside the first window, so its loss at two cells comes from height and
  // not from timing.
  const Case cases[] = {
      {"an early tap over one cell", kBlockLevel, 24.0f, 1, "win"},
      {"a late tap over one cell", kBlockLevel, 28.0f, 1, "win"},
      {"a tap at two cells", kTwoCells, 25.0f, 1, "lose"},
      {"an early hold over two cells", kTwoCells, 22.5f, 15, "win"},
      {"a late hold over two cells", kTwoCells, 26.0f, 15, "win"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelRun run(c.level, {});
    run.Start();
    JumpAt(run, c.jumpX, c.held, 900);
    EXPECT_EQ(run.events, (std::vector<std::string>{"starting", c.outcome}));
  }
  // Turns the distance between the two winning taps into time: 4 units at the run speed must take
  // over half a second, which holds as long as the speed stays below 8 units per second.
  EXPECT_GT((28.0f - 24.0f) / game::BlobTemplate::kRunSpeed, 0.5f);
}

TEST(LevelRunTest, ARunThatNeverJumpsDiesAtTheBlockAndKeepsItsPercent) {
  LevelRun run(kBlockLevel, {});
  run.Start();
  run.Play(JumpRecord(), 900);
  EXPECT_EQ(run.events, (std::vector<std::string>{"starting", "lose"}));
  EXPECT_EQ(run.Blob(), nullptr);
  // Percent is the distance covered over the distance to the finish. The block's left edge is at
  // 14 * 2.1 = 29.4; were the finish at 63, that would give 46.67, floored to 46. The tolerance of
  // 2 is needed because the blob's centre stops short of the edge it hits.
  const int expected = static_cast<int>(std::floor(14 * LevelRun::kCell / FinishX(run) * 100));
  EXPECT_NEAR(run.state->percent, expected, 2);
  run.state->SaveLevelData(0, false);
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("Fixture_percent", 0), run.state->percent) << "a loss keeps its percent";
}

// The game's own road: the intro's panel starts the run once; a death before
// any checkpoint brings, a moment later, one fresh run from the start.
TEST(LevelRunTest, TheRunStartsOnceAndADeathBeforeAnyCheckpointStartsItOverInPlace) {
  LevelRun run(kBlockLevel, {});
  run.Start();
  run.Steps(60);
  EXPECT_EQ(run.events, (std::vector<std::string>{"starting"}));
  run.Play(JumpRecord(), 900);
  ASSERT_EQ(run.events, (std::vector<std::string>{"starting", "lose"}));
  // The third event can only come from the automatic restart, since the test itself calls nothing
  // after the loss.
  ASSERT_TRUE(run.StepUntil([&] { return run.events.size() > 2; }));
  // A second, unwanted restart would show up as a further event during these steps.
  run.Steps(60);
  EXPECT_EQ(run.events, (std::vector<std::string>{"starting", "lose", "starting"}));
  ASSERT_NE(run.Blob(), nullptr);
  EXPECT_LT(run.Blob()->transform().position().x, LevelRun::Column(8)) << "from the start";
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("Fixture_try", 0), 2);
  int starts = 0;
  // The comparison adds 1 for each matching log line. The comma in the search text keeps longer
  // names with the same beginning from being counted.
  for (const std::string& line : run.t.logLines()) starts += line.find("group_levelStarted,") != std::string::npos;
  EXPECT_EQ(starts, 2) << "each run from the start logs its start once";
}

TEST(LevelRunTest, AContinueRespawnsAtTheCheckpointWithTheCountersOfThatMoment) {
  LevelRun run(kCheckpointLevel, {});
  run.Start();
  run.Play(JumpRecord(), 900);
  ASSERT_EQ(run.events, (std::vector<std::string>{"starting", "lose"})) << "the spike ends the first run";
  // Both coins, in columns 5 and 11, lie before the spike in column 19.
  EXPECT_EQ(run.state->ActualCoin, 2);
  const game::CheckPointData& data = run.state->cpData;
  // The id is made from the column and the row, with rows counted from the bottom: the ground is
  // row 0, the checkpoint stands in row 1.
  EXPECT_EQ(data.checkPointID, CheckPoint::IdOf(8, 1));
  EXPECT_EQ(data.alreadyActivatedCheckPointIDs, (std::vector<int>{CheckPoint::IdOf(8, 1)}));
  // The snapshot dates from column 8, when only the coin in column 5 had been taken.
  EXPECT_EQ(data.numberOfCandies, 1);
  const int tries = game::ProtectedPlayerPrefs::GetInt("Fixture_try", 0);

  // Cleared so that the final check sees only what the continue brings.
  run.events.clear();
  run.Continue();
  const CharacterMover* blob = run.Blob();
  ASSERT_NE(blob, nullptr);
  EXPECT_NEAR(blob->transform().position().x, LevelRun::Column(8), 0.5f) << "respawned at the checkpoint";
  EXPECT_EQ(run.state->ActualCoin, 1) << "the coin after the checkpoint is to be taken again";
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("Fixture_try", 0), tries) << "a continue is no new try";
  const std::vector<CheckPoint*> checkpoints = CheckPoint::InLevel();
  ASSERT_EQ(checkpoints.size(), 1u);
  EXPECT_TRUE(checkpoints[0]->usedCheckpoint()) << "stays used after the continue";

  // This time the spike is jumped (its crown stands above a tap's reach):
  // the run is won from the checkpoint.
  JumpAt(run, LevelRun::Column(19) - 4.0f, 8, 900);
  EXPECT_EQ(run.events, (std::vector<std::string>{"starting", "win"}));
  // One coin restored from the snapshot plus the one in column 11, taken a second time.
  EXPECT_EQ(run.state->ActualCoin, 2);
  EXPECT_EQ(run.state->cpData.alreadyActivatedCheckPointIDs.size(), 1u) << "the used checkpoint took no second snapshot";
}

// A checkpoint is named by its cell: removing another one before it, or
// itself, never makes a continue pick the wrong one.
TEST(LevelRunTest, AContinueFindsItsCheckpointByItsCellWhateverWasRemoved) {
  constexpr const char* kTwoCheckpoints = R"(finish 30 1
grid
........................................
........................................
........................................
........................................
........................................
........................................
......C.....C......^....................
########################################
)";
  struct Case {
    const char* name;
    int removedColumn;
    // Column 6 begins at 12.6, so 5.25 lies before both checkpoints: with the passed one gone, the
    // continue goes back to the start and does not settle for the earlier checkpoint.
    float spawnX;
  };
  const Case cases[] = {
      {"the earlier one removed", 6, LevelRun::Column(12)},
      {"the passed one itself removed", 12, 5.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelRun run(kTwoCheckpoints, {});
    run.Start();
    run.Play(JumpRecord(), 900);
    // The blob passes both checkpoints before the spike, and the later one is the one remembered.
    ASSERT_EQ(run.state->cpData.checkPointID, CheckPoint::IdOf(12, 1));
    game::VrelAtlas& grid = *run.level->Atlas();
    // The grid is changed first and the built items are then updated from it; a step passes before
    // the continue looks for its checkpoint.
    grid.SetAtlasItem(c.removedColumn, 1, game::ItemType::Null);
    run.level->UpdateItemsFromAtlas();
    run.Steps(1);
    run.Continue();
    ASSERT_NE(run.Blob(), nullptr);
    EXPECT_NEAR(run.Blob()->transform().position().x, c.spawnX, 0.5f);
  }
}

TEST(CheckPointTest, TheBeamReachesTheSolidThingAboveOrTheTopOfTheGrid) {
  constexpr const char* kBeams = R"(finish 22 0
grid
................................
................................
................................
....#...........................
................................
................................
....C.......C...................
################################
)";
  LevelRun run(kBeams, {});
  // The expectations below are matched by index, so they rely on the checkpoint in column 4 coming
  // before the one in column 12.
  const std::vector<CheckPoint*> beams = CheckPoint::InLevel();
  ASSERT_EQ(beams.size(), 2u);
  struct Expected {
    float bottom, top;
  };
  // Under the ground block the beam ends where the block's solid shape begins.
  const engine::Collider2D* block = run.level->BuiltItemAt(4, 4)->GetComponent<engine::Collider2D>();
  ASSERT_NE(block, nullptr);
  // Both beams start on top of the ground row, one cell or 2.1 up. The second has nothing above it
  // and reaches the top of the eight rows, 8 * 2.1 = 16.8.
  const Expected expected[] = {{2.1f, block->bounds().min().y}, {2.1f, 8 * LevelRun::kCell}};
  for (std::size_t i = 0; i < beams.size(); ++i) {
    SCOPED_TRACE(i);
    const engine::Rect area = *beams[i]->VisualArea();
    EXPECT_NEAR(area.y, expected[i].bottom, 1e-3f);
    EXPECT_NEAR(area.y + area.height, expected[i].top, 1e-3f);
    EXPECT_NEAR(beams[i]->TopPosition().y, expected[i].top, 1e-3f);
  }
}

}  // namespace
