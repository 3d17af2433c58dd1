/*
 * Runs a test engine frame by frame and checks what the rest of a game relies on: frame-step time,
 * repeatable random numbers and a clean end on a signal. The clock, the random source and the
 * mixer are reached through static calls, so a test builds its engine first and reads them while
 * it lives. No two engines overlap: helpers and inner blocks destroy one before the next is made.
 * Expected times come from frame counts, not from how long the test takes.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/platform/application.h"
#include "engine/storage/player_prefs.h"
#include "support/test_engine.h"

using engine::EngineConfig;
using engine::Time;
using testing_support::TestEngine;

namespace {

constexpr auto kFrameStep = EngineConfig::Timing::FrameStep;

// Frames of the frame-step clock: each one is one frame at the target rate,
// for the game clock, the real clock and the mixer alike.
struct StepCase {
  const char* name;
  int targetFrameRate;
  float timeScale;
  int frames;
  // Equals frames divided by the rate, whatever the time scale: 432 frames at 144 give 3.0, and a
  // target of -1 counts as sixty, so 600 frames give 10.0.
  double seconds;  // of real time after the frames
};

class FrameStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(FrameStepTest, EveryFrameIsOneFrameOfTheTargetRateForTheGameTheClockAndTheMixer) {
  const StepCase& c = GetParam();
  TestEngine t({.timing = kFrameStep});
  engine::Application::SetTargetFrameRate(c.targetFrameRate);
  Time::SetTimeScale(c.timeScale);
  for (int i = 0; i < c.frames; ++i) t.app().Frame();

  EXPECT_EQ(Time::frameCount(), c.frames);
  EXPECT_NEAR(Time::realtimeSinceStartup(), c.seconds, 1e-9);
  EXPECT_NEAR(Time::unscaledTime(), c.seconds, 1e-5);
  // Only game time is scaled: the paused case expects 0 here while the unscaled clocks reach 2.0.
  EXPECT_NEAR(Time::timeAsDouble(), c.seconds * c.timeScale, 1e-5);
  EXPECT_NEAR(Time::unscaledDeltaTimeAsDouble(), c.seconds / c.frames, 1e-12);
  auto& audio = engine::AudioSystem::Current();
  EXPECT_FALSE(audio.hasDevice());
  // The mixer follows real time, not game time: the pause menu has sound.
  EXPECT_EQ(audio.mixedFrames(), static_cast<std::int64_t>(c.seconds * audio.core().sampleRate() + 0.5));
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FrameStepTest,
    testing::Values(StepCase{"NoTargetIsSixty", -1, 1, 600, 10.0}, StepCase{"Sixty", 60, 1, 3600, 60.0},
                    StepCase{"Thirty", 30, 1, 90, 3.0}, StepCase{"OneHundredFortyFour", 144, 1, 432, 3.0},
                    StepCase{"PausedGameTime", 60, 0, 120, 2.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameStepRunTest, RunEndsAfterItsFramesWithTheClockAtTheirSum) {
  TestEngine t({.timing = kFrameStep});
  // No target rate is set, so the sum is 240 frames at sixty a second, 4 seconds.
  EXPECT_EQ(t.app().Run(240), 0);
  EXPECT_EQ(Time::frameCount(), 240);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 4.0, 1e-9);
}

// The seeded source: a seed repeats its draws, another seed gives others.
std::vector<float> Draws(std::uint64_t seed) {
  TestEngine t({.seed = seed});
  EXPECT_EQ(engine::Random::seed(), seed);
  std::vector<float> draws;
  for (int i = 0; i < 64; ++i) {
    draws.push_back(engine::Random::value());
    // Small integers convert to float exactly, so one vector holds all three kinds of draw and can
    // be compared for equality.
    draws.push_back(static_cast<float>(engine::Random::Range(-3, 9)));
    draws.push_back(engine::Random::Range(0.5f, 0.75f));
  }
  return draws;
}

TEST(RandomTest, TheSameSeedDrawsTheSameNumbersAndAnotherSeedOthers) {
  const std::vector<float> seven = Draws(7);
  EXPECT_EQ(Draws(7), seven);
  EXPECT_NE(Draws(8), seven);
  // Starting from another seed and spending one draw shows that InitState replaces both the seed
  // and the position. The comparison with the front element needs value() to stay the first draw
  // in Draws.
  TestEngine t({.seed = 1});
  engine::Random::value();
  engine::Random::InitState(7);
  EXPECT_EQ(engine::Random::value(), seven.front()) << "InitState starts the sequence again";
  EXPECT_EQ(engine::Random::seed(), 7u);
}

TEST(RandomTest, WithoutASeedEachRunTakesItsOwnFromTheClock) {
  // The test engine always seeds; the program's engine takes none.
  const testing_support::TempDir dir("vrel-seed");
  engine::EngineConfig config;
  config.dataDir = dir.path();
  std::uint64_t first = 0;
  {
    engine::EngineApp app(config);
    // Kept in a local because the static seed belongs to whichever engine runs next.
    first = engine::Random::seed();
  }
  engine::EngineApp app(config);
  EXPECT_NE(engine::Random::seed(), first);
}

TEST(RandomTest, DrawsStayInTheirRangesAndReachEveryInteger) {
  TestEngine t({.seed = 3});
  std::set<int> seen;
  // With five possible integers, 2000 draws leave practically no chance of missing one, and the
  // fixed seed makes the outcome repeat.
  for (int i = 0; i < 2000; ++i) {
    const int n = engine::Random::Range(-2, 3);
    ASSERT_GE(n, -2);
    ASSERT_LT(n, 3);
    seen.insert(n);
    const float f = engine::Random::Range(2.0f, 1.0f);  // either order
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
    const float v = engine::Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  // Integer bounds are not swapped as the float ones are: an empty or reversed range returns its
  // first argument.
  EXPECT_EQ(engine::Random::Range(5, 1), 5);
  EXPECT_EQ(engine::Random::Range(1.5f, 1.5f), 1.5f);
}

// SIGINT and SIGTERM end the run after the frame under way, and the quit
// saves what a normal quit saves.
class QuitNotes : public engine::Behaviour {
 public:
  explicit QuitNotes(std::vector<std::string>* calls) : calls_(calls) {}

 protected:
  void OnApplicationQuit() override { calls_->push_back("quit at frame " + std::to_string(Time::frameCount())); }

 private:
  std::vector<std::string>* calls_;
};

class QuitSignalTest : public testing::TestWithParam<int> {};

TEST_P(QuitSignalTest, EndsTheRunAfterTheFrameUnderWayAndSaves) {
  // Declared outside the engine's block because the component keeps a bare pointer to it and must
  // not outlive it.
  std::vector<std::string> calls;
  std::filesystem::path settings;
  {
    TestEngine t({.video = EngineConfig::Video::Offscreen, .width = 64, .height = 64, .timing = kFrameStep});
    settings = t.dataDir() / "settings.json";
    engine::GameObject::Create("notes")->AddComponent<QuitNotes>(&calls);
    t.app().Frame();
    // Nothing here saves explicitly, so finding the key in the file later shows that the quit
    // wrote it.
    engine::PlayerPrefs::SetInt("unsaved", 42);
    // The signal is handled on this thread before raise returns, ahead of Run; by default it would
    // end the process.
    ASSERT_EQ(std::raise(GetParam()), 0);
    EXPECT_EQ(t.app().Run(100000), 0);
    // One frame ran before the signal and Run finishes one more, far short of its limit of 100000.
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_EQ(calls, std::vector<std::string>{"quit at frame 2"});
    // Read while the engine still exists, so the save has to come from Run and not from the
    // engine's destruction.
    std::ifstream in(settings);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"unsaved\""), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGINT ? "Interrupt" : "Terminate"); });

}  // namespace
