#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/foundation/audio_peer.h"
#include "sound_fixture.h"
#include "support/test_engine.h"

using engine::AudioSource;
using game::AudioPeer;
using sound_testing::kRate;
using sound_testing::Sine;

namespace {

// Bin k of the 512-bin spectrum is centred on k * 48000 / 1024 Hz; a clip of
// whole 1024-frame periods loops without a seam.
constexpr double kBinHz = static_cast<double>(kRate) / 1024;
constexpr int kLoopFrames = 1024 * 40;

struct AudioPeerTest : testing::Test {
  testing_support::TestEngine t;
  AudioPeer* peer = nullptr;
  AudioSource* source = nullptr;

  void SetUp() override {
    // The results are shared across scenes, so across tests too.
    AudioPeer::_samples.fill(0);
    AudioPeer::_freqband.fill(0);
    AudioPeer::_bandBuffer.fill(0);
    AudioPeer::equalizerCurve = {};
    peer = engine::GameObject::Create("AudioPeer")->AddComponent<AudioPeer>();
    source = engine::GameObject::Create("music")->AddComponent<AudioSource>();
  }
  void PlayBin(int bin, float amplitude) {
    source->SetClip(Sine(bin * kBinHz, kLoopFrames, amplitude));
    source->SetLoop(true);
    source->Play();
    peer->SetAudioSource(source);
  }
};

struct BandCase {
  int bin;
  int band;
  int binsUpToBandEnd;
};

class AudioPeerBandTest : public AudioPeerTest, public testing::WithParamInterface<BandCase> {};

// A sine centred on bin k spreads over bins k-2..k+2 with Blackman's window
// (0.02, 0.125, 0.21, 0.125, 0.02 of full scale per unit of amplitude); with
// each bin weighed by its index + 1 the band sums to amplitude * (k + 1) / 2,
// then divided by the bins so far and times 10.
TEST_P(AudioPeerBandTest, ASineLightsOnlyItsOwnBand) {
  const BandCase c = GetParam();
  constexpr float kAmplitude = 0.5f;
  PlayBin(c.bin, kAmplitude);
  t.Step(3);  // the analysed window is full of the sine
  const float expected = kAmplitude * (c.bin + 1) / 2.0f / static_cast<float>(c.binsUpToBandEnd) * 10;
  for (int band = 0; band < AudioPeer::kBandCount; ++band) {
    if (band == c.band) {
      EXPECT_NEAR(AudioPeer::_freqband[band], expected, expected * 0.02f) << "band " << band;
    } else {
      EXPECT_LT(AudioPeer::_freqband[band], expected * 0.01f) << "band " << band;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bins, AudioPeerBandTest,
                         testing::Values(BandCase{10, 2, 14}, BandCase{45, 4, 62}, BandCase{190, 6, 254},
                                         BandCase{300, 7, 512}));

TEST_F(AudioPeerTest, SilenceGivesZeroBandsWhileTheBufferFallsFasterAndFaster) {
  // A swelling tone: every frame's band is above the last, so the fall-off
  // step is fresh when the sound stops.
  source->SetClip(Sine(45 * kBinHz, kRate, 0.5f, "swell", true));
  source->Play();
  peer->SetAudioSource(source);
  t.Step(10);
  ASSERT_GT(AudioPeer::_bandBuffer[4], 0.1f);
  EXPECT_FLOAT_EQ(peer->bufferDecrease()[4], AudioPeer::kFirstDecrease);

  source->Stop();
  std::vector<float> buffered{AudioPeer::_bandBuffer[4]};
  for (int i = 0; i < 4; ++i) {
    t.Step();
    buffered.push_back(AudioPeer::_bandBuffer[4]);
  }
  std::vector<float> steps;
  for (std::size_t i = 1; i < buffered.size(); ++i) steps.push_back(buffered[i - 1] - buffered[i]);
  EXPECT_THAT(steps, testing::Pointwise(testing::FloatNear(1e-6f), {0.005f, 0.006f, 0.0072f, 0.00864f}));
  EXPECT_THAT(AudioPeer::_freqband, testing::Each(0.0f)) << "the window holds only silence by now";
}

struct SamplingCase {
  double frameSeconds;
  int valuesInOneSecond;
};

class AudioPeerSamplingTest : public AudioPeerTest, public testing::WithParamInterface<SamplingCase> {};

// One history value per 1/30 s of real time at most, however fast the frames
// come, and none in the first 1/30 s.
TEST_P(AudioPeerSamplingTest, HistoryTakesAtMostOneValuePerThirtiethOfASecond) {
  const SamplingCase c = GetParam();
  PlayBin(1, 0.5f);
  std::vector<double> takenAt;
  const int frames = static_cast<int>(std::lround(1.0 / c.frameSeconds));
  for (int i = 0; i < frames; ++i) {
    t.Step(1, c.frameSeconds);
    if (peer->equalizerList().size() > takenAt.size()) takenAt.push_back(engine::Time::realtimeSinceStartup());
  }
  ASSERT_EQ(static_cast<int>(takenAt.size()), c.valuesInOneSecond);
  EXPECT_GE(takenAt[0], 1.0 / 30);
  for (std::size_t i = 1; i < takenAt.size(); ++i) EXPECT_GE(takenAt[i] - takenAt[i - 1], 1.0 / 30 - 1e-9);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, AudioPeerSamplingTest,
                         testing::Values(SamplingCase{0.05, 20}, SamplingCase{0.01, 25}, SamplingCase{0.001, 29}));

TEST_F(AudioPeerTest, CurveStaysEmptyUntilThirtyValuesThenFollowsTheLastThirty) {
  PlayBin(1, 0.5f);
  // At 20 frames a second every frame takes a value.
  t.Step(29, 0.05);
  EXPECT_EQ(peer->equalizerList().size(), 29u);
  EXPECT_EQ(AudioPeer::equalizerCurve.length(), 0);
  EXPECT_EQ(peer->equalizerCurve2(), nullptr);

  for (int frame = 0; frame < 2; ++frame) {
    t.Step(1, 0.05);
    const auto& history = peer->equalizerList();
    ASSERT_EQ(history.size(), 30u);
    EXPECT_EQ(history.back(), AudioPeer::_bandBuffer[0]);
    const auto& keys = AudioPeer::equalizerCurve.keys();
    ASSERT_EQ(keys.size(), 30u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_NEAR(keys[i].time, static_cast<float>(i) / 29, 1e-6f);
      EXPECT_EQ(keys[i].value, history[i]);
    }
    EXPECT_EQ(peer->equalizerCurve2(), &AudioPeer::equalizerCurve);
  }
  EXPECT_GT(AudioPeer::_bandBuffer[0], 0.0f) << "the low sine reaches band 0";
}

TEST_F(AudioPeerTest, WithoutALiveSourceNothingIsAnalysed) {
  t.Step(10, 0.05);
  EXPECT_TRUE(peer->equalizerList().empty());
  PlayBin(45, 0.5f);
  t.Step(3);
  engine::Destroy(&source->gameObject());
  t.Step();  // freed at the end of this frame
  const auto bands = AudioPeer::_freqband;
  t.Step(10, 0.05);
  EXPECT_EQ(peer->audioSource(), nullptr);
  EXPECT_EQ(AudioPeer::_freqband, bands) << "the last values stay";
}

TEST_F(AudioPeerTest, ASecondPeerDestroysItselfWhileTheFirstLives) {
  EXPECT_EQ(AudioPeer::Instance(), peer);
  engine::GameObject::Create("AudioPeer (copy)")->AddComponent<AudioPeer>();
  t.Step();
  EXPECT_EQ(t.Find("AudioPeer (copy)"), nullptr);
  EXPECT_EQ(AudioPeer::Instance(), peer);
  // Once the first is gone, the next scene's peer takes over.
  engine::Destroy(&peer->gameObject());
  t.Step();
  EXPECT_EQ(AudioPeer::Instance(), nullptr);
  auto* next = engine::GameObject::Create("AudioPeer (next)")->AddComponent<AudioPeer>();
  EXPECT_EQ(AudioPeer::Instance(), next);
}

}  // namespace
