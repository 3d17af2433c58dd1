#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/codec/image.h"
#include "engine/core/scene_manager.h"
#include "engine/render/graphics.h"
#include "game/foundation/audio_peer.h"
#include "game/game_content.h"
#include "support/test_engine.h"

using engine::EngineConfig;
using testing_support::TestEngine;

namespace {

TEST(GameContentTest, TheCommandLineOffersEverySceneTheGameRegistersTheEntrySceneFirst) {
  TestEngine t;
  game::RegisterGameContent();
  std::vector<std::string> offered(game::SceneNames().begin(), game::SceneNames().end());
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.front(), "splash");
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, engine::SceneManager::RegisteredNames());
}

// What `vrel --headless --seed S --frames N` leaves: the last frame's pixels,
// the music's bands and the samples mixed.
struct HeadlessRun {
  std::string scene;
  engine::Image frame;
  std::array<float, game::AudioPeer::kBandCount> bands{};
  std::array<float, game::AudioPeer::kBandCount> bandBuffer{};
  std::int64_t mixedFrames = 0;
};

HeadlessRun RunHeadless(std::uint64_t seed, int frames) {
  // The analyser's results are shared statics that outlive an engine.
  game::AudioPeer::_samples.fill(0);
  game::AudioPeer::_freqband.fill(0);
  game::AudioPeer::_bandBuffer.fill(0);
  game::AudioPeer::equalizerCurve = {};
  TestEngine t({.video = EngineConfig::Video::Offscreen,
                .width = 320,
                .height = 180,
                .timing = EngineConfig::Timing::FrameStep,
                .seed = seed});
  game::RegisterGameContent();
  t.LoadScene("splash");
  for (int i = 1; i < frames; ++i) t.app().Frame();
  engine::Graphics::RequestCapture();
  t.app().Frame();
  HeadlessRun run;
  run.scene = engine::SceneManager::GetActiveScene().name();
  run.frame = engine::Graphics::LastCapture();
  run.bands = game::AudioPeer::_freqband;
  run.bandBuffer = game::AudioPeer::_bandBuffer;
  run.mixedFrames = engine::AudioSystem::Current().mixedFrames();
  return run;
}

// From the splash into the menu and its music: the splash's two seconds are
// 120 frames however slow the machine, and the menu has played a second.
TEST(HeadlessRunTest, TwoRunsOfTheSameFramesDrawTheSamePicturesAndHearTheSameMusic) {
  constexpr int kFrames = 190;
  const HeadlessRun first = RunHeadless(11, kFrames);
  const HeadlessRun second = RunHeadless(11, kFrames);
  ASSERT_EQ(first.scene, "mainMenu");
  EXPECT_EQ(first.mixedFrames, kFrames * 48000 / 60);
  EXPECT_GT(*std::max_element(first.bands.begin(), first.bands.end()), 0.0f) << "the menu music plays";
  ASSERT_FALSE(first.frame.IsEmpty());
  EXPECT_TRUE(first.frame.rgba == second.frame.rgba) << "the pixels differ";
  EXPECT_EQ(first.bands, second.bands);
  EXPECT_EQ(first.bandBuffer, second.bandBuffer);
  EXPECT_EQ(first.mixedFrames, second.mixedFrames);
}

}  // namespace
