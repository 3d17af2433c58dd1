#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/level/level_item.h"
#include "game/run/spring_target.h"
#include "game/run/run_fixture.h"

using game::CharacterMover;
using run_testing::RunFixture;

namespace {

constexpr float kCell = game::LevelManager::GRID_SIZE;
constexpr float kThrowSpeed = 18;

// A spring that throws straight up at a fixed speed, as a throw-up platform does.
struct UpSpring : game::LevelItem, game::ISpringTarget {
  game::ItemType Type() const override { return game::ItemType::PlatformThrowUp; }
  void SpringCharToTarget(float springTime, engine::GameObject& blob) override {
    ++throws;
    auto* body = blob.GetComponent<engine::Rigidbody2D>();
    body->SetVelocity({body->velocity().x, kThrowSpeed});
  }
  int throws = 0;
};

struct JumpCase {
  const char* name;
  // Readies the blob (standing on the floor, running) and makes the move;
  // returns the number of steps the control stays held (0: none).
  std::function<int(RunFixture&, CharacterMover&)> start;
  float expected;  // the farthest the blob gets from where it stood
  int steps;       // steps to watch
  int cellsCleared;
};

// The blob on a floor, under a ceiling 4 cells up, running; the move is made
// and the farthest distance from its standing height is measured.
float Measure(const JumpCase& c) {
  RunFixture run;
  run.Floor();
  run.Block(-50, 4 * kCell, 1200, 5);
  CharacterMover* blob = run.StartRun();
  run.Steps(30);
  EXPECT_TRUE(blob->isGrounded) << c.name;
  const int held = c.start(run, *blob);
  const float from = RunFixture::At(blob).y;
  float farthest = 0;
  for (int step = 0; step < c.steps; ++step) {
    if (held > 0 && step == held) RunFixture::Release();
    run.Steps(1);
    farthest = std::max(farthest, std::abs(RunFixture::At(blob).y - from));
  }
  return farthest;
}

int Tap(RunFixture&, CharacterMover&) {
  RunFixture::Press();
  return 1;
}

// A blob standing on the ceiling under inverted gravity, then a tap.
int FlipAndTap(RunFixture& run, CharacterMover& blob) {
  blob.InverseGravity(true);
  run.Steps(40);
  EXPECT_TRUE(blob.isGrounded) << "landed on the ceiling";
  RunFixture::Press();
  return 1;
}

TEST(JumpTableTest, EachMoveReachesItsHeightAgainstTheGrid) {
  const JumpCase cases[] = {
      {"tap", Tap, 2.92f, 60, 1},
      {"hold", [](RunFixture&, CharacterMover&) { RunFixture::Press(); return 60; }, 5.40f, 60, 2},
      {"jetpack, held for 20 steps",
       [](RunFixture&, CharacterMover& blob) {
         blob.JetPackPickedUp(true);
         RunFixture::Press();
         return 20;
       },
       20 * 15 * 0.02f, 20, 2},
      {"tap under inverted gravity", FlipAndTap, 2.92f, 60, 1},
      {"spring", [](RunFixture& run, CharacterMover& blob) {
         auto* spring = engine::GameObject::Create("Spring")->AddComponent<UpSpring>();
         run.handler->springPoint = game::SpringPoint{RunFixture::At(&blob).x, spring};
         blob.springActivated = true;
         return 0;
       },
       5.33f, 80, 2},
  };
  for (const JumpCase& c : cases) {
    const float height = Measure(c);
    EXPECT_NEAR(height, c.expected, 0.08f) << c.name;
    // Clears its cells with room for the blob's roundness, and no more.
    EXPECT_GT(height, c.cellsCleared * kCell + 0.5f) << c.name;
    EXPECT_LT(height, (c.cellsCleared + 1) * kCell) << c.name;
  }
}

TEST(JumpTableTest, ATapCarriesTheBlobAboutThreeCellsForward) {
  RunFixture run;
  run.Floor();
  CharacterMover* blob = run.StartRun();
  run.Steps(30);
  const float from = RunFixture::At(blob).x;
  RunFixture::Press();
  run.Steps(1);
  RunFixture::Release();
  for (int step = 0; step < 200 && (step == 0 || blob->jumped); ++step) run.Steps(1);
  ASSERT_FALSE(blob->jumped);
  EXPECT_NEAR((RunFixture::At(blob).x - from) / kCell, 3, 0.5);
}

TEST(JumpTableTest, HoldingJumpsAgainAtEveryLandingAndNeverInTheAir) {
  RunFixture run;
  run.Floor();
  CharacterMover* blob = run.StartRun();
  run.Steps(30);
  const int pressed = blob->fixedSteps();
  RunFixture::Press();
  int takeoffs = 0;
  for (int step = 0; step < 200; ++step) {
    const float before = RunFixture::At(blob).y;
    const bool wasJumping = blob->jumped;
    run.Steps(1);
    if (blob->jumped && !wasJumping) {
      ++takeoffs;
      EXPECT_NEAR(before, RunFixture::kRadius, 0.05f) << "a jump that began in the air, at step " << step;
    }
  }
  // A hold jump lasts about 1.3 s.
  EXPECT_EQ(takeoffs, 4);
  EXPECT_EQ(blob->inputRecord().ToText(), std::to_string(pressed) + "-");
}

TEST(JumpTableTest, TheJumpIsATouchOutsideTheUiOrSpace) {
  RunFixture run;
  run.Floor();
  CharacterMover* blob = run.StartRun();
  run.Steps(30);
  // A button under the touch: pressing it is no jump.
  engine::ui::Canvas* canvas = engine::ui::DefaultControls::CreateCanvas("MainCanvas");
  engine::ui::Image* button = engine::ui::DefaultControls::CreateImage(canvas->rectTransform());
  button->rectTransform().StretchToParent();
  run.Steps(1);
  RunFixture::Press();
  run.Steps(5);
  EXPECT_FALSE(blob->jumped) << "a touch on the UI";
  RunFixture::Release();
  canvas->gameObject().SetActive(false);
  run.Steps(1);
  engine::Input::Inject(engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, engine::KeyCode::Space));
  run.Steps(1);
  EXPECT_TRUE(blob->jumped) << "Space, in the step of the frame it went down";
  engine::Input::Inject(engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, engine::KeyCode::Space));
  run.Steps(1);
}

TEST(JumpTableTest, ASpringHandsTheBlobOverOnceOnTheNextStep) {
  RunFixture run;
  run.Floor();
  CharacterMover* blob = run.StartRun();
  run.Steps(30);
  auto* first = engine::GameObject::Create("Spring")->AddComponent<UpSpring>();
  auto* last = engine::GameObject::Create("Spring")->AddComponent<UpSpring>();
  // Two springs touched before the blob's next step: the last one throws.
  run.handler->springPoint = game::SpringPoint{0, first};
  run.handler->springPoint = game::SpringPoint{0, last};
  blob->springActivated = true;
  run.Steps(1);
  EXPECT_EQ(first->throws, 0);
  EXPECT_EQ(last->throws, 1);
  EXPECT_FALSE(blob->springActivated);
  run.Steps(5);
  EXPECT_EQ(last->throws, 1);
}

}  // namespace
