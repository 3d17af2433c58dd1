/*
 * Renders short buffers from the mixing core and compares them with values worked out from clips
 * whose samples are known by formula. Calls such as play, pause and parameter changes are queued
 * and take effect at the next render, so the tests render before they read a voice's shared
 * status. Output is interleaved stereo, which puts frame n at indices 2n and 2n + 1. The last
 * tests feed sine waves through a spectrum analyzer and look at which bins respond.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_mix_core.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/spectrum_analyzer.h"

using engine::AudioClip;
using engine::AudioClipRef;
using engine::AudioMixCore;
using engine::DecibelsToGain;
using engine::FFTWindow;
using engine::VoiceParams;
using engine::VoiceStatus;

namespace {

constexpr int kRate = 48000;

// Frame i reads (i + 1) / 1000 on the left and the negative on the right, so
// a linear interpolation of it is exact and every position is recognisable.
float RampAt(double x) { return static_cast<float>((x + 1.0) / 1000.0); }

// Builds a clip from the ramp formula, interleaving the negated side for stereo. The ramp starts
// at 0.001 instead of 0, so even the first frame can be told from silence.
AudioClipRef Ramp(int frames, int channels = 1, int rate = kRate) {
  std::vector<float> data;
  for (int i = 0; i < frames; ++i) {
    data.push_back(RampAt(i));
    if (channels == 2) data.push_back(-RampAt(i));
  }
  return AudioClip::Create("ramp", channels, rate, std::move(data));
}

AudioClipRef Sine(double frequency, int rate, float amplitude = 1.0f) {
  // Two seconds: a whole number of periods for the frequencies used here.
  int frames = 2 * rate;
  std::vector<float> data(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    data[static_cast<std::size_t>(i)] =
        amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / rate));
  }
  return AudioClip::Create("sine", 1, rate, std::move(data));
}

// Gives each test its own core with one voice. The status object is shared with the core, which
// updates it during rendering while the test reads it.
struct CoreFixture : testing::Test {
  AudioMixCore core{kRate};
  std::shared_ptr<VoiceStatus> status = std::make_shared<VoiceStatus>();
  int voice = core.CreateVoice(status);

  std::vector<float> Render(int frames) {
    // The filler value 123 exposes samples that the core fails to write; silence has to be written
    // as zeros.
    std::vector<float> out(static_cast<std::size_t>(2 * frames), 123.0f);
    core.Render(out);
    return out;
  }
  std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> left;
    for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
  }
  // Queues three commands and renders nothing. Calling it again on the same voice restarts from
  // the clip's beginning, which the pitch and loop tests rely on.
  void PlayClip(AudioClipRef clip, VoiceParams params = {}) {
    core.SetClip(voice, std::move(clip));
    core.SetParams(voice, params);
    core.Play(voice, 0);
  }
};

TEST(DecibelsToGainTest, MinusEightyAndBelowIsSilence) {
  struct Case { float db, gain; };
  // Gain is 10^(dB / 20), so -6 dB gives 0.501 and -20 dB gives 0.1, but at -80 dB the curve is
  // cut to exactly zero.
  for (Case c : {Case{0, 1}, Case{-6, 0.501f}, Case{-20, 0.1f}, Case{6, 1.995f}, Case{-79.9f, 1.01e-4f},
                 Case{-80, 0}, Case{-120, 0}}) {
    EXPECT_NEAR(DecibelsToGain(c.db), c.gain, 1e-3f + c.gain * 1e-3f) << c.db << " dB";
  }
}

struct SampleCase {
  const char* name;
  float volume;
  float pitch;
  float groupDb;
  float masterDb;
  double gain;  // the expected overall factor
};

class ClipSamplesTest : public CoreFixture, public testing::WithParamInterface<SampleCase> {};

TEST_P(ClipSamplesTest, RenderedFramesAreTheClipResampledAndScaled) {
  const SampleCase& c = GetParam();
  int master = core.CreateGroup(-1);
  // The second group is a child of the first, so a voice in it is scaled by both gains as well as
  // its own volume.
  int group = core.CreateGroup(master);
  core.SetGroup(master, DecibelsToGain(c.masterDb), false);
  core.SetGroup(group, DecibelsToGain(c.groupDb), false);
  PlayClip(Ramp(1000), {.volume = c.volume, .pitch = c.pitch, .group = group});
  std::vector<float> out = Render(64);
  for (int n = 0; n < 64; ++n) {
    // Output frame n reads the clip at n * pitch. In the multiply case, frame 3 at pitch 1.5 reads
    // position 4.5, which is 0.0055, and a gain of about 0.2008 makes it about 0.0011.
    float expected = static_cast<float>(c.gain * RampAt(n * static_cast<double>(c.pitch)));
    // The margin is mostly relative because ramp values are small. The tiny absolute part is all
    // that remains for the silent cases, where the expected value is 0.
    ASSERT_NEAR(out[2 * n], expected, 2e-3f * expected + 1e-7f) << c.name << " frame " << n;
    ASSERT_EQ(out[2 * n + 1], out[2 * n]) << "a mono clip plays on both sides";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipSamplesTest,
    testing::Values(SampleCase{"plain", 1, 1, 0, 0, 1}, SampleCase{"half volume", 0.5f, 1, 0, 0, 0.5},
                    SampleCase{"pitch 2 reads every other frame", 1, 2, 0, 0, 1},
                    SampleCase{"pitch 0.5 reads every frame twice", 1, 0.5f, 0, 0, 1},
                    SampleCase{"group at -6 dB halves", 1, 1, -6, 0, 0.501},
                    SampleCase{"group and master multiply", 0.8f, 1.5f, -6, -6, 0.8 * 0.501 * 0.501},
                    SampleCase{"-80 dB is silence", 1, 1, -80, 0, 0},
                    SampleCase{"a silent master silences its children", 1, 1, 0, -80, 0}),
    [](const testing::TestParamInfo<SampleCase>& info) {
      std::string name = info.param.name;
      // Test names may hold only letters, digits and underscores, so "-80 dB is silence" becomes
      // "_80_dB_is_silence".
      std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
      return name;
    });

TEST_F(CoreFixture, PitchSetsHowLongTheClipLasts) {
  struct Case { float pitch; int frames; };
  for (Case c : {Case{1, 1000}, Case{2, 500}, Case{0.5f, 2000}}) {
    PlayClip(Ramp(1000), {.pitch = c.pitch});
    // Stops one output frame short of the end. At pitch 0.5, after 1999 frames the position is
    // 999.5 and the voice still plays; one more frame reaches 1000 and ends it.
    Render(c.frames - 1);
    EXPECT_TRUE(status->playing) << "pitch " << c.pitch;
    Render(1);
    EXPECT_FALSE(status->playing) << "pitch " << c.pitch;
    EXPECT_EQ(status->time, 0.0) << "an ended clip rewinds";
  }
}

TEST_F(CoreFixture, StereoClipKeepsItsSidesAndOtherRatesAreConverted) {
  PlayClip(Ramp(1000, 2));
  std::vector<float> out = Render(4);
  // Indices 6 and 7 are the left and right samples of output frame 3.
  EXPECT_FLOAT_EQ(out[6], RampAt(3));
  EXPECT_FLOAT_EQ(out[7], -RampAt(3));

  PlayClip(Ramp(1000, 1, kRate / 2));
  out = Render(5);
  // Index 8 is the left sample of output frame 4, which falls on clip frame 2.
  EXPECT_FLOAT_EQ(out[8], RampAt(2)) << "a 24 kHz clip advances half a frame per 48 kHz frame";
}

TEST_F(CoreFixture, LoopWrapsSeamlesslyAcrossBuffers) {
  // One long buffer against many odd-sized ones: any seam would differ.
  PlayClip(Ramp(100), {.pitch = 1.5f, .loop = true});
  // 700 output frames at pitch 1.5 cover 1050 clip frames, so the loop wraps ten times.
  std::vector<float> whole = Left(Render(700));

  PlayClip(Ramp(100), {.pitch = 1.5f, .loop = true});
  std::vector<float> pieces;
  // Seven frames advance the clip by 10.5, so the fractional position must survive from one call
  // to the next. The comparison below is exact and leaves no room for rounding drift between the
  // two runs.
  for (int done = 0; done < 700; done += 7) {
    auto part = Left(Render(7));
    pieces.insert(pieces.end(), part.begin(), part.end());
  }
  ASSERT_EQ(pieces, whole);

  for (int n = 0; n < 700; ++n) {
    // For n = 133 the position is 199.5, which wraps to 99.5. That is halfway between the last
    // frame (0.1) and the first (0.001), so 0.0505 is expected.
    double x = std::fmod(1.5 * n, 100.0);
    // Past the last frame the loop interpolates towards the first.
    float expected = x < 99 ? RampAt(x) : RampAt(99) + (RampAt(0) - RampAt(99)) * static_cast<float>(x - 99);
    ASSERT_NEAR(whole[static_cast<std::size_t>(n)], expected, 1e-5f) << "frame " << n;
  }
  EXPECT_TRUE(status->playing);
}

TEST_F(CoreFixture, OneShotsOverlapEndAndFreeThemselves) {
  AudioClipRef clip = Ramp(300);
  core.SetParams(voice, {.volume = 0.5f});
  core.PlayOneShot(voice, clip, 1.0f);
  std::vector<float> first = Left(Render(100));   // frames 0..99
  core.PlayOneShot(voice, clip, 0.5f);
  std::vector<float> second = Left(Render(150));  // 100..249: both sound
  EXPECT_EQ(core.oneShotCount(), 2);
  // One reference belongs to the test and one to each of the two sounding one-shots.
  EXPECT_EQ(clip.use_count(), 3) << "the mixer holds the clip while it sounds";
  EXPECT_FALSE(status->playing) << "one-shots are not the source's own clip";
  std::vector<float> third = Left(Render(100));   // 250..349: the first ends at 300
  EXPECT_EQ(core.oneShotCount(), 1);
  EXPECT_EQ(clip.use_count(), 2);

  EXPECT_FLOAT_EQ(first[10], 0.5f * RampAt(10));
  // Index 10 here is frame 110 overall: the first one-shot is at its frame 110 and the second at
  // its frame 10. The voice volume of 0.5 scales both, and the second also has its own 0.5.
  EXPECT_FLOAT_EQ(second[10], 0.5f * (RampAt(110) + 0.5f * RampAt(10)));
  // Overall frame 325 lies past the first one-shot's end. The second began at 100, so it is at its
  // frame 225.
  EXPECT_FLOAT_EQ(third[75], 0.5f * 0.5f * RampAt(225));

  // This brings the total to 450 frames, past the second one-shot's end at 400.
  Render(100);
  EXPECT_EQ(core.oneShotCount(), 0);
  EXPECT_EQ(clip.use_count(), 1) << "an ended one-shot lets go of its clip";
  auto silent = Render(10);
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float s) { return s == 0; }));
}

TEST_F(CoreFixture, PauseHoldsAndStopRewindsAndEndsOneShots) {
  PlayClip(Ramp(1000));
  Render(100);
  core.Pause(voice);
  auto held = Render(50);
  EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](float s) { return s == 0; }));
  EXPECT_FALSE(status->playing);
  // The status time is in seconds of clip position, and the 50 silent frames must not have moved
  // it.
  EXPECT_DOUBLE_EQ(status->time, 100.0 / kRate);
  core.UnPause(voice);
  EXPECT_FLOAT_EQ(Render(1)[0], RampAt(100)) << "it goes on where it was";

  core.PlayOneShot(voice, Ramp(1000), 1);
  // Stop is queued behind the one-shot with no render between them, so one render applies both in
  // order and the one-shot must not survive.
  core.Stop(voice);
  Render(1);
  EXPECT_FALSE(status->playing);
  EXPECT_EQ(status->time, 0.0);
  EXPECT_EQ(core.oneShotCount(), 0);
}

TEST_F(CoreFixture, CommandsShowInTheStatusOnlyOnceApplied) {
  core.SetClip(voice, Ramp(1000));
  std::uint64_t seq = core.Play(voice, 0.01);
  // The returned sequence number lets a caller tell whether the status already reflects its
  // command. Until then the status describes the state before it.
  EXPECT_LT(status->appliedSeq, seq);
  EXPECT_FALSE(status->playing);
  // A render of zero frames applies the queued commands without advancing the clip, so the time is
  // still exactly the 480-frame start position.
  Render(0);
  EXPECT_EQ(status->appliedSeq, seq);
  EXPECT_TRUE(status->playing);
  EXPECT_DOUBLE_EQ(status->time, 480.0 / kRate) << "played from 10 ms";
}

TEST_F(CoreFixture, GameTimeGroupsHoldWhileTimeIsStoppedAndTheListenerPausesAll) {
  int gameGroup = core.CreateGroup(-1);
  // The last argument ties this group to game time. The second voice is left outside the group to
  // serve as a comparison.
  core.SetGroup(gameGroup, 1, true);
  auto realStatus = std::make_shared<VoiceStatus>();
  int realVoice = core.CreateVoice(realStatus);
  PlayClip(Ramp(48000), {.group = gameGroup});
  core.SetClip(realVoice, Ramp(48000));
  core.Play(realVoice, 0);

  core.SetTimeScale(0);
  Render(480);
  EXPECT_EQ(status->time, 0.0);
  EXPECT_TRUE(status->playing) << "held by game time, still playing";
  // The voice outside the group moved on 480 frames, or 0.01 seconds, although the time scale was
  // zero.
  EXPECT_DOUBLE_EQ(realStatus->time, 0.01);

  core.SetTimeScale(1);
  // Game time runs again here, so the listener's pause alone must hold both voices.
  core.SetListener(0.5f, true);
  Render(480);
  EXPECT_EQ(status->time, 0.0);
  EXPECT_DOUBLE_EQ(realStatus->time, 0.01);
  EXPECT_TRUE(realStatus->playing);

  core.SetListener(0.5f, false);
  auto out = Render(1);
  // The game-time voice never advanced and gives frame 0, while the other resumes at frame 480.
  // The listener volume halves the sum: 0.5 * (0.001 + 0.481) = 0.241.
  EXPECT_FLOAT_EQ(out[0], 0.5f * (RampAt(0) + RampAt(480)));
}

struct SpectrumCase {
  int rate;
  double frequency;
  int bin;
};

class SpectrumTest : public testing::TestWithParam<SpectrumCase> {};

TEST_P(SpectrumTest, ASinePeaksInItsBin) {
  const SpectrumCase& c = GetParam();
  AudioMixCore core(c.rate);
  auto status = std::make_shared<VoiceStatus>();
  int voice = core.CreateVoice(status);
  core.SetClip(voice, Sine(c.frequency, c.rate));
  // Looping keeps the sine sounding for as long as the render asks.
  core.SetParams(voice, {.loop = true});
  core.Play(voice, 0);
  std::vector<float> out(2 * 4096);
  core.Render(out);

  engine::SpectrumAnalyzer analyzer(512);
  std::vector<float> bins(512);
  // Copies the voice's recent signal into the analyzer's own input buffer, so this has to happen
  // before Compute.
  status->ReadTap(0, analyzer.input());
  analyzer.Compute(bins, FFTWindow::Blackman);
  int peak = static_cast<int>(std::max_element(bins.begin(), bins.end()) - bins.begin());
  EXPECT_EQ(peak, c.bin) << c.frequency << " Hz at " << c.rate;
  // Checks the table itself: 1000 / 24000 * 512 is 21.3, so bin 21, while at 44100 Hz the same
  // tone gives 23.2 and bin 23.
  EXPECT_EQ(c.bin, static_cast<int>(c.frequency / (c.rate / 2.0) * 512)) << "bin = f / (rate / 2) * 512";
}

INSTANTIATE_TEST_SUITE_P(Sines, SpectrumTest,
                         testing::Values(SpectrumCase{48000, 1000, 21}, SpectrumCase{44100, 1000, 23},
                                         SpectrumCase{48000, 6000, 128}, SpectrumCase{48000, 187.5, 4}));

TEST(SpectrumAnalyzerTest, BlackmanWindowScalesThePeakAndStopsLeakage) {
  const int rate = 48000;
  engine::SpectrumAnalyzer analyzer(512);
  std::vector<float> bins(512);
  // Refills the input on each call and returns a copy of the bins, so a kept result is not
  // overwritten by a later call.
  auto spectrum = [&](double frequency, FFTWindow window) {
    auto input = analyzer.input();
    for (std::size_t n = 0; n < input.size(); ++n) {
      input[n] = static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(n) / rate));
    }
    analyzer.Compute(bins, window);
    return bins;
  };
  // 6 kHz sits in the middle of bin 128.
  EXPECT_NEAR(spectrum(6000, FFTWindow::Rectangular)[128], 0.5f, 1e-3f);
  // A Blackman window averages 0.42, which lowers the rectangular peak of 0.5 to 0.21.
  EXPECT_NEAR(spectrum(6000, FFTWindow::Blackman)[128], 0.21f, 2e-3f);
  // 1 kHz falls between bins: the rectangular window smears it far away.
  EXPECT_GT(spectrum(1000, FFTWindow::Rectangular)[60], 1e-3f);
  auto blackman = spectrum(1000, FFTWindow::Blackman);
  for (int k = 0; k < 512; ++k) {
    // Bins 16 to 26 are skipped because the windowed peak is wide; outside them hardly any energy
    // may remain.
    if (std::abs(k - 21) > 5) {
      ASSERT_LT(blackman[static_cast<std::size_t>(k)], 4e-4f) << "bin " << k;
    }
  }
}

}  // namespace
