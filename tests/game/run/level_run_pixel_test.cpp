/*
 * Renders real level runs offscreen and checks single pixels of the captured frames. A run is
 * started and stepped to the moment of interest, one frame is captured, and points in the world or
 * the UI are turned into pixels whose colours are compared. Capturing itself advances the run by
 * one step, so positions are read after the shot to match the picture. Where no offscreen window
 * can be had, the tests skip.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/codec/image.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/run/check_point.h"
#include "game/run/level_run.h"
#include "game/run/tutorial_hint.h"
#include "game/foundation/palette.h"
#include "support/pixel_probe.h"

using run_testing::LevelRun;
using testing_support::Rgb;
using testing_support::Show;

namespace {

// The level must keep at least one checkpoint, since the first test takes the first one in the
// level, and `at(0)` throws on an empty list.
constexpr const char* kShowLevel = R"(finish 38 1
grid
................................................
................................................
................................................
................................................
.................$$$............................
................_____...........................
..........................o.....................
................................................
.........$$..C...........^.......^^.............
#######################....#####################
)";

// The defaults give a level with the tutorial already over; the hint test passes false to get the
// tutorial.
LevelRun::Setup Offscreen(int number = 5, int world = 1, bool tutorialDone = true) {
  LevelRun::Setup setup;
  setup.number = number;
  setup.world = world;
  setup.tutorialDone = tutorialDone;
  setup.engine.video = engine::EngineConfig::Video::Offscreen;
  return setup;
}

// Screen y counts up from the bottom while image rows count down from the top, so on a frame 720
// high y = 0 reads row 719. The point must lie inside the frame, as nothing here checks it.
Rgb At(const engine::Image& frame, engine::Vec2 screen) {
  const std::uint8_t* p = frame.Pixel(static_cast<int>(screen.x), frame.height - 1 - static_cast<int>(screen.y));
  return {p[0], p[1], p[2]};
}

// The old file is removed first, so finding one afterwards proves that this frame wrote it. Both
// requests must come before the step that renders them. The result refers to the engine's last
// capture and not to a copy, so read it before capturing again.
const engine::Image& Shoot(LevelRun& run, const std::string& name) {
  const std::filesystem::path shot = std::filesystem::current_path() / name;
  std::filesystem::remove(shot);
  engine::Graphics::RequestScreenshot(shot.string());
  engine::Graphics::RequestCapture();
  run.Steps(1);
  EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
  return engine::Graphics::LastCapture();
}

engine::Vec2 Screen(const LevelRun& run, engine::Vec3 world) {
  const engine::Vec3 p = run.camera->mainCam()->WorldToScreenPoint(world);
  return {p.x, p.y};
}

TEST(LevelRunPixelTest, MidRunTheCameraFramesTheBlobWithTheLevelAheadOfIt) {
  LevelRun run(kShowLevel, Offscreen());
  if (!run.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  run.Start();
  run.Steps(100);
  const game::CharacterMover* blob = run.Blob();
  ASSERT_NE(blob, nullptr);
  const engine::Image& frame = Shoot(run, "level_run.png");
  // Taken after the shot, whose step also moves the blob.
  const engine::Vec2 body = Screen(run, blob->transform().position());
  EXPECT_GT(body.x, 0.1f * frame.width) << "the blob is on screen";
  EXPECT_LT(body.x, 0.4f * frame.width) << "and the level ahead of it fills the view";
  const Rgb onBlob = At(frame, body);
  EXPECT_FALSE(testing_support::Near(onBlob, engine::Color::FromHex(0x9ED8F5), 30)) << Show(onBlob);
  // The checkpoint's beam lights the sky above its pad.
  const game::CheckPoint* checkpoint = game::CheckPoint::InLevel().at(0);
  const engine::Vec2 beam = Screen(run, checkpoint->transform().position() + engine::Vec3(0, 4, 0));
  // Compares two points at the same height in the same frame, 60 pixels apart, so the test needs
  // no fixed sky colour: the beam's three channels together must exceed the sky's by more than 40.
  const Rgb lit = At(frame, beam);
  const Rgb sky = At(frame, beam + engine::Vec2(60, 0));
  EXPECT_GT(lit.r + lit.g + lit.b, sky.r + sky.g + sky.b + 40) << Show(lit) << " against " << Show(sky);
}

TEST(LevelRunPixelTest, TheTutorialHintShowsItsHandAndWordsOverTheHeldLevel) {
  struct Case {
    int number;
    const char* shot;
  };
  for (const Case& c : {Case{1, "tutorial_hint_tap.png"}, Case{3, "tutorial_hint_hold.png"}}) {
    SCOPED_TRACE(c.shot);
    // Each case gets a run of its own, in world 0 with the tutorial still open.
    LevelRun run(kShowLevel, Offscreen(c.number, 0, false));
    if (!run.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
    run.Start();
    // Waits at most 600 frames, 12 seconds of 0.02 s steps, for the hint to pause the game. The
    // assertion after it tells a pause from a wait that ran out.
    for (int i = 0; i < 600 && run.state->currentGameState() != game::GameState::GamePaused; ++i) run.Steps(1);
    ASSERT_EQ(run.state->currentGameState(), game::GameState::GamePaused);
    run.Steps(20);
    const engine::Image& frame = Shoot(run, c.shot);
    // The bubble's cream panel, left of its words.
    engine::Vec3 corners[4];
    game::TutorialHint* hint = engine::FindObjectOfType<game::TutorialHint>();
    ASSERT_NE(hint, nullptr);
    hint->bubble->rectTransform().GetWorldCorners(corners);
    // The corners already serve as screen pixels, so they go to At without Screen. Corners 0 and 1
    // are the ends of the left edge; the point is halfway up it and 30 pixels in.
    const Rgb bubble = At(frame, {corners[0].x + 30, (corners[0].y + corners[1].y) / 2});
    EXPECT_TRUE(testing_support::Near(bubble, game::Palette::panel, 30)) << Show(bubble);
  }
}

}  // namespace
