#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/run/level_run.h"
#include "game/run/tutorial_controller.h"
#include "game/run/tutorial_hint.h"
#include "game/run/ui_handler.h"

using game::GameState;
using game::TutorialController;
using game::TutorialHint;
using run_testing::LevelRun;

namespace {

// The tap level: a block just after the first tap zone, open ground after
// the second one. No platform on it: finishing it during the tutorial is no win.
constexpr const char* kTapLevel = R"(finish 30 1
grid
........................................
........................................
........................................
........................................
........................................
........................................
...........#............................
########################################
)";

constexpr const char* kFlatLevel = R"(finish 30 1
grid
........................................
........................................
........................................
........................................
........................................
........................................
........................................
########################################
)";

LevelRun::Setup Tutorial(int number) {
  LevelRun::Setup setup;
  setup.number = number;
  setup.world = 0;
  setup.tutorialDone = false;
  return setup;
}

TutorialHint* Hint() { return engine::FindObjectOfType<TutorialHint>(); }

// Steps until `done` holds; false when it never did within `frames`.
bool StepUntil(LevelRun& run, const std::function<bool()>& done, int frames = 600) {
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    run.Steps(1);
  }
  return done();
}

bool Paused(const LevelRun& run) { return run.state->currentGameState() == GameState::GamePaused; }

float ZoneX(const TutorialController::Zone& zone) { return LevelRun::Column(zone.column); }

TEST(TutorialTest, TheTapHintHoldsTheGameUntilATapAndTheBlobJumpsOnIt) {
  LevelRun run(kTapLevel, Tutorial(1));
  run.Start();
  ASSERT_TRUE(StepUntil(run, [&] { return Paused(run); })) << "the first zone holds the game";
  game::CharacterMover* blob = run.Blob();
  ASSERT_NE(blob, nullptr);
  EXPECT_NEAR(blob->transform().position().x, ZoneX(TutorialController::kTapZones[0]), 1.5f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  ASSERT_NE(Hint(), nullptr);
  EXPECT_TRUE(Hint()->IsTutorialActive());
  EXPECT_TRUE(Hint()->showsTap());
  const game::UIHandler* hud = game::UIHandler::Instace();
  ASSERT_TRUE(hud && hud->levelText);
  EXPECT_FALSE(hud->levelText->gameObject().activeInHierarchy()) << "the level's title makes way for the hint";
  const float heldAt = blob->transform().position().x;
  run.Steps(30);
  EXPECT_EQ(blob->transform().position().x, heldAt) << "nothing moves while the hint shows";

  LevelRun::Press();
  run.Steps(1);
  LevelRun::Release();
  run.Steps(1);
  EXPECT_EQ(run.state->currentGameState(), GameState::GameStarted);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(Hint()->IsTutorialActive());
  run.Steps(3);
  EXPECT_TRUE(blob->jumped) << "the tap that ended the hint is the jump";

  // Already in the air at the second zone: no hint.
  ASSERT_TRUE(StepUntil(run, [&] {
    return !run.Blob() || run.Blob()->transform().position().x >= ZoneX(TutorialController::kTapZones[2]) - 3.0f;
  }));
  LevelRun::Press();
  run.Steps(1);
  LevelRun::Release();
  StepUntil(run, [&] { return !run.Blob() || run.Blob()->isSucked(); }, 900);
  ASSERT_TRUE(run.Blob() && run.Blob()->isSucked()) << "the blob reached the finish";
  EXPECT_EQ(run.events, (std::vector<std::string>{"starting", "pause", "resume", "lose"}))
      << "one hint, and a finish without a platform during the tutorial is no win";
}

TEST(TutorialTest, TheHoldHintWantsOneAndAHalfSecondsAndComesBackWhenLetGoTooEarly) {
  LevelRun run(kFlatLevel, Tutorial(3));
  run.Start();
  ASSERT_TRUE(StepUntil(run, [&] { return Paused(run); }));
  ASSERT_FALSE(Hint()->showsTap());

  // Let go after a second: still held, the hand white again.
  LevelRun::Press();
  run.t.StepSeconds(1.0, LevelRun::kStep);
  LevelRun::Release();
  run.Steps(2);
  EXPECT_TRUE(Paused(run));
  EXPECT_TRUE(Hint()->IsTutorialActive());
  EXPECT_EQ(Hint()->glove->color(), engine::Color());

  // A hold of more than 1.5 s lets the game go on with the control still held:
  // the blob jumps at once.
  LevelRun::Press();
  run.t.StepSeconds(1.6, LevelRun::kStep);
  EXPECT_FALSE(Paused(run));
  EXPECT_FALSE(Hint()->IsTutorialActive());
  run.Steps(3);
  EXPECT_TRUE(run.Blob()->jumped);

  // Let go before the zone that ends the held stretch: the hint comes back.
  run.Steps(5);
  LevelRun::Release();
  run.Steps(2);
  EXPECT_TRUE(Paused(run)) << "let go too early";
  EXPECT_FALSE(Hint()->showsTap());
  LevelRun::Press();
  run.t.StepSeconds(1.6, LevelRun::kStep);
  ASSERT_FALSE(Paused(run));
  ASSERT_TRUE(StepUntil(run, [&] {
    return !run.Blob() || run.Blob()->transform().position().x > ZoneX(TutorialController::kHoldZones[1]) + 1.5f;
  }));
  LevelRun::Release();
  run.Steps(10);
  EXPECT_FALSE(Paused(run)) << "past the end of the held stretch, letting go is fine";
  EXPECT_EQ(run.events, (std::vector<std::string>{"starting", "pause", "resume", "pause", "resume"}));
  // The first held stretch is reported to the publisher once, however often its hint came back.
  std::vector<std::string> actions;
  for (const std::string& line : run.t.logLines()) {
    const auto at = line.find("TEATutorialAction:");
    if (at == std::string::npos) continue;
    const std::string action = line.substr(at, 20);
    // The how-to-play card's confirm reports its own step (7).
    if (action != "TEATutorialAction:7_") actions.push_back(action);
  }
  EXPECT_EQ(actions, (std::vector<std::string>{"TEATutorialAction:8_"}));
}

// An ended run stays ended: no resume after it (which would bring a pause
// panel over its end), the time runs again and the hint goes.
TEST(TutorialTest, ADeathWhileTheHintShowsEndsTheRunForGood) {
  LevelRun run(kTapLevel, Tutorial(1));
  run.Start();
  ASSERT_TRUE(StepUntil(run, [&] { return Paused(run); }));
  run.Blob()->Die(true, true, true);
  run.Steps(2);
  EXPECT_EQ(run.state->currentGameState(), GameState::GameEnded);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(Hint()->IsTutorialActive());
  LevelRun::Press();
  run.Steps(1);
  LevelRun::Release();
  run.Steps(2);
  EXPECT_EQ(run.events, (std::vector<std::string>{"starting", "pause", "lose"}));
  EXPECT_EQ(run.state->currentGameState(), GameState::GameEnded);
}

TEST(TutorialTest, AnEditorTestRunOfATutorialLevelHasNoHints) {
  LevelRun run(kTapLevel, Tutorial(1));
  run.state->SetSceneMode(game::SceneMode::Test);
  run.handler->StartTest({5.25f, 3.6f, 0});
  run.Steps(1);
  ASSERT_NE(run.Blob(), nullptr);
  StepUntil(run, [&] {
    return !run.Blob() || run.Blob()->transform().position().x > ZoneX(TutorialController::kTapZones[1]);
  });
  EXPECT_EQ(run.events, (std::vector<std::string>{"starting", "lose"})) << "no pause: the blob ran into the block";
}

}  // namespace
