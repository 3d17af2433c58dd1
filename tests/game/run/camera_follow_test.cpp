/*
 * Checks how the camera follows the blob, frames it on different screens, zooms and comes to rest.
 * The tests run a level written as text but pin the blob through HeldBlob, which takes away its
 * speed and gravity, so that the camera's motion depends on the places the test picks. The usual
 * course is to move the blob, let the camera settle and read CameraAt; the checks of lag and of a
 * stopped clock read it before it has settled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "game/run/blob_template.h"
#include "game/run/level_run.h"

using game::CameraFollowTarget;
using game::CharacterMover;
using run_testing::LevelRun;

namespace {

constexpr const char* kTallLevel = R"(finish 30 1
grid
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
########################################
)";

// The blob held in the air where the test puts it, facing its running way.
struct HeldBlob {
  LevelRun& run;
  CharacterMover* blob;

  explicit HeldBlob(LevelRun& r) : run(r) {
    run.Start();
    blob = run.Blob();
    // startSpeed is cleared too, because the mover takes its speed from it and could otherwise set
    // off again.
    blob->speed = blob->startSpeed = 0;
    blob->rigidbody()->SetGravityScale(0);
  }
  void MoveTo(float x, float y) {
    blob->transform().SetPosition({x, y, 0});
    blob->rigidbody()->SetVelocity({0, 0});
  }
  // Half a row above the row's floor.
  void MoveToRow(float x, int row) { MoveTo(x, static_cast<float>(row) * LevelRun::kCell + 1.05f); }
  void Settle() { run.Steps(150); }
};

TEST(CameraFollowTest, TheCameraStepsByRowsRisingLateAndDroppingEarly) {
  LevelRun run(kTallLevel, {});
  HeldBlob held(run);
  struct Case {
    int row;
    float cameraY;
  };
  // One after the other from row 6: the camera holds its row until the blob
  // is three rows above it or two below; it never aims below 3.5 rows.
  const Case cases[] = {{6, 6 * LevelRun::kCell}, {7, 6 * LevelRun::kCell}, {8, 6 * LevelRun::kCell},
                        {9, 9 * LevelRun::kCell}, {8, 9 * LevelRun::kCell}, {7, 7 * LevelRun::kCell},
                        {1, CameraFollowTarget::kLowestY}};
  // Rows 7 and 8 are one and two above 6, so the camera stays; row 9 is three above and pulls it
  // to 9. On the way down row 8 is one below and changes nothing, while row 7 is two below and is
  // taken. The order matters, since a case starts from the row the one before left.
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    held.MoveToRow(30, c.row);
    held.Settle();
    EXPECT_NEAR(run.CameraAt().y, c.cameraY, 0.05f);
  }
}

// What is deadly must be on screen in time: the view shows at least a
// second of running ahead at the fastest speed (light speed), at every
// shape of screen, whichever way the blob runs.
TEST(CameraFollowTest, TheViewShowsASecondOfRunningAheadAtEveryScreenShapeBothWays) {
  struct Screen {
    const char* name;
    int width, height;
  };
  const Screen screens[] = {{"4:3", 1280, 960}, {"16:9", 1280, 720}, {"21:9", 2520, 1080}, {"portrait", 720, 1280}};
  const float fastest = game::BlobTemplate::kRunSpeed * 1.5f;
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    LevelRun::Setup setup;
    setup.engine.width = s.width;
    setup.engine.height = s.height;
    LevelRun run(kTallLevel, setup);
    HeldBlob held(run);
    const engine::Camera* camera = run.camera->mainCam();
    // orthographicSize is half the view's height, so this is half its width in world units; the
    // camera's x plus or minus it gives the edges.
    const float halfWidth = camera->orthographicSize() * camera->aspect();
    held.MoveToRow(40, 1);
    held.Settle();
    EXPECT_GE(run.CameraAt().x + halfWidth - 40, fastest) << "ahead to the right";
    EXPECT_GE(40 - (run.CameraAt().x - halfWidth), 0.5f * halfWidth * 0.4f) << "the blob itself is on screen";
    held.blob->InverseRunningDirection();
    held.Settle();
    ASSERT_EQ(run.Blob(), held.blob) << "turning round leaves the blob in view";
    EXPECT_GE(40 - (run.CameraAt().x - halfWidth), fastest) << "ahead to the left";
  }
}

TEST(CameraFollowTest, ZoomIsClampedAndOnlyAnEasedZoomMovesTheLead) {
  LevelRun run(kTallLevel, {});
  CameraFollowTarget& follow = *run.camera;
  const float aspect = follow.mainCam()->aspect();
  const float lead = follow.xOffset;
  // The lead is 0.4 of the view's width, here at zoom 12: with an aspect of 1.5 it would be 24 *
  // 1.5 * 0.4 = 14.4.
  EXPECT_NEAR(lead, 2 * 12 * aspect * 0.4f, 1e-4f);
  follow.Zoom(5, true);
  EXPECT_EQ(follow.ActualZoom(), CameraFollowTarget::ZOOM_MIN);
  follow.Zoom(40, true);
  EXPECT_EQ(follow.ActualZoom(), CameraFollowTarget::ZOOM_MAX);
  EXPECT_EQ(follow.xOffset, lead) << "an instant zoom keeps the lead";
  // The eased zoom runs over several steps: unfinished after 25, exactly at 20 after 55, and by
  // then the lead has been worked out anew for the wider view.
  follow.Zoom(20, false);
  run.Steps(25);
  EXPECT_GT(follow.ActualZoom(), 20) << "half way";
  EXPECT_LT(follow.ActualZoom(), 30);
  run.Steps(30);
  EXPECT_EQ(follow.ActualZoom(), 20);
  EXPECT_NEAR(follow.xOffset, 2 * 20 * aspect * 0.4f, 1e-4f);
}

TEST(CameraFollowTest, AHeldGameHoldsTheCameraAndEveryFrameAnnouncesIt) {
  LevelRun run(kTallLevel, {});
  int announced = 0;
  // Connected before HeldBlob starts the run, so the start's frames are counted too. Being
  // declared after the counter, the connection ends before the counter it refers to.
  engine::ScopedConnection listening = run.camera->OnCameraTransformChanged().Add([&](engine::Transform&) { ++announced; });
  HeldBlob held(run);
  EXPECT_GT(announced, 0) << "the start's frames are announced";
  held.MoveToRow(30, 1);
  announced = 0;
  held.Settle();
  EXPECT_EQ(announced, 150);
  held.MoveToRow(45, 1);
  // Time stops right after a move of 15 units, while the camera still has ground to make up; a
  // camera already at rest would prove nothing.
  engine::Time::SetTimeScale(0);
  const engine::Vec3 before = run.CameraAt();
  announced = 0;
  run.Steps(20);
  EXPECT_EQ(run.CameraAt(), before);
  EXPECT_EQ(announced, 20) << "a held frame still announces the camera";
  engine::Time::SetTimeScale(1);
  announced = 0;
  run.Steps(20);
  EXPECT_GT(run.CameraAt().x, before.x + 5);
  EXPECT_EQ(announced, 20);
}

// The spring's flight is followed tighter than a run, and a dead blob is let
// go: the camera rests until the next blob.
TEST(CameraFollowTest, ASpringFlightIsFollowedTightlyAndADeadBlobIsLetGo) {
  LevelRun run(kTallLevel, {});
  HeldBlob held(run);
  held.MoveToRow(30, 1);
  held.Settle();
  // Settles at row 1, jumps to row 5 and looks after only three steps; what is left between the
  // camera's height and the blob's is the lag. Four rows up is enough to move the row-wise camera
  // as well.
  auto lagAfterAJump = [&](bool springing) {
    held.blob->springing = springing;
    held.MoveToRow(30, 1);
    held.Settle();
    held.MoveToRow(30, 5);
    run.Steps(3);
    return std::abs(run.CameraAt().y - 5 * LevelRun::kCell - 1.05f);
  };
  const float spring = lagAfterAJump(true);
  const float running = lagAfterAJump(false);
  EXPECT_LT(spring, 0.5f * running);
  held.blob->springing = false;
  held.blob->Die(false, true, false);
  run.Steps(1);
  const engine::Vec3 rest = run.CameraAt();
  run.Steps(30);
  EXPECT_EQ(run.CameraAt(), rest);
}

}  // namespace
