/*
 * Checks how a checkpoint's beam is fitted to the level, what passing it saves and where a
 * continue begins. The level is built from text for each test, with one beam open to the sky and
 * one stopped by a ledge; Open and UnderLedge fetch them from the grid. A passing blob fills the
 * state's snapshot, RestartLevel decides whether the checkpoint still counts as used, and
 * StartFromCheckPoint turns a snapshot back into a spawn place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "game/level/vrel_atlas.h"
#include "game/run/check_point.h"
#include "game/run/level_run.h"

using engine::Vec3;
using game::CheckPoint;
using run_testing::LevelRun;

namespace {

// A checkpoint under the open sky at column 4 and one under a ledge at 9.
constexpr const char* kBeamsLevel = R"(finish 30 1
grid
........................................
........................................
........................................
.........###............................
........................................
........................................
....C....C..............................
########################################
)";

constexpr float kCell = LevelRun::kCell;

struct CheckPointRunTest : testing::Test {
  LevelRun run{kBeamsLevel, {}};

  CheckPoint* Open() const { return At(4); }
  CheckPoint* UnderLedge() const { return At(9); }
  // Rows count from the bottom: the floor is row 0, the checkpoints stand in row 1 and the ledge
  // is row 4. Another kind of item in the cell gives null.
  CheckPoint* At(int column) const { return dynamic_cast<CheckPoint*>(run.level->BuiltItemAt(column, 1)); }
};

TEST_F(CheckPointRunTest, TheEditorPicksACheckpointAnywhereOnItsBeam) {
  ASSERT_TRUE(Open() && UnderLedge());
  // Row 3 is still below the ledge; row 7, used next, is the topmost of the eight.
  EXPECT_EQ(run.level->GetItem(9, 3, false), UnderLedge());
  EXPECT_EQ(run.level->GetItem(4, 7, false), Open());
  EXPECT_EQ(run.level->GetItem(6, 3, false), nullptr);
  EXPECT_NE(run.level->GetItem(9, 5, false), UnderLedge()) << "the ledge ends the beam";
}

TEST_F(CheckPointRunTest, ABeamFollowsTheRebuiltGridUpToTheSky) {
  ASSERT_NE(UnderLedge(), nullptr);
  const auto* ledge = run.level->BuiltItemAt(9, 4)->GetComponent<engine::Collider2D>();
  ASSERT_NE(ledge, nullptr);
  EXPECT_NEAR(UnderLedge()->VisualArea()->yMax(), ledge->bounds().min().y, 1e-3f) << "up to the ledge's solid shape";
  for (int x = 9; x <= 11; ++x) run.level->Atlas()->SetAtlasItem(x, 4, game::ItemType::Null);
  // The ledge's items go at the end of the frame; the beam must not stop at them.
  run.level->UpdateItemsFromAtlas();
  EXPECT_NEAR(UnderLedge()->VisualArea()->yMax(), 8 * kCell, 1e-3f);
  EXPECT_NEAR(UnderLedge()->TopPosition().y, 8 * kCell, 1e-3f);
  const auto* trigger = UnderLedge()->gameObject().GetComponent<engine::BoxCollider2D>();
  // The level is eight rows high and the beam starts on top of the floor row, so the trigger spans
  // 8 - 1 = 7 cells.
  EXPECT_NEAR(trigger->size().y, 7 * kCell, 1e-3f);
}

TEST_F(CheckPointRunTest, PassingTakesOneSnapshotAndOnlyARestartFromTheBeginningMakesItFresh) {
  run.Start();
  run.state->ActualPlatforms = 3;
  run.state->vial2 = 2;
  run.state->recipeSnippets = 1;
  // The 300 steps are a cap: should the blob miss the beam, the loop ends and the assertion below
  // reports it.
  for (int i = 0; i < 300 && !UnderLedge()->usedCheckpoint(); ++i) run.Steps(1);
  ASSERT_TRUE(UnderLedge()->usedCheckpoint());
  EXPECT_TRUE(Open()->usedCheckpoint());
  run.state->vial2 = 5;  // taken after the checkpoint
  // A second snapshot taken in these steps would give itself away: vial2 would read 5, or an ID
  // would be listed twice.
  run.Steps(20);

  const game::CheckPointData& snapshot = run.state->cpData;
  EXPECT_EQ(snapshot.alreadyActivatedCheckPointIDs,
            (std::vector<int>{CheckPoint::IdOf(4, 1), CheckPoint::IdOf(9, 1)}))
      << "each once, in the order passed";
  EXPECT_EQ(snapshot.checkPointID, CheckPoint::IdOf(9, 1));
  EXPECT_EQ(snapshot.numberOfplatforms, 3);
  EXPECT_EQ(snapshot.vial2, 2);
  // The snapshot's DNA holds the state's recipeSnippets, set to 1 above.
  EXPECT_EQ(snapshot.DNA, 1);
  EXPECT_FALSE(snapshot.gravityInversed);

  run.level->RestartLevel(true);  // a continue
  EXPECT_TRUE(UnderLedge()->usedCheckpoint());
  run.level->RestartLevel(false);
  EXPECT_FALSE(UnderLedge()->usedCheckpoint());
  EXPECT_TRUE(UnderLedge()->gameObject().GetComponent<engine::BoxCollider2D>()->enabled()) << "passable again";
}

TEST_F(CheckPointRunTest, AContinueStartsAtTheBeamTheSnapshotNamesUnderEitherGravity) {
  game::CheckPointData snapshot;
  // Only the ID and the gravity are filled in; the place itself is looked up from the checkpoint.
  snapshot.checkPointID = UnderLedge()->CheckPointID();
  struct Case {
    const char* name;
    bool inverted;
    Vec3 spawn;
  };
  for (const Case& c : {Case{"normal gravity", false, UnderLedge()->SpawnPosition()},
                        Case{"inverted gravity", true, UnderLedge()->TopPosition() - Vec3(0, 1, 0)}}) {
    SCOPED_TRACE(c.name);
    snapshot.gravityInversed = c.inverted;
    run.state->StartFromCheckPoint(snapshot);
    ASSERT_TRUE(run.handler->spawnPosition);
    EXPECT_EQ(run.handler->spawnPosition->transform().position(), c.spawn);
  }
}

}  // namespace
