/*
 * Plays generated tones through audio sources and checks what comes out: playing state, position,
 * clip ownership and the spectrum of the output. Most tests share a fixture whose engine has no
 * audio device, so sound advances only when a test calls `t.Step(n)`, and positions can be worked
 * out exactly from the frame count. A setter or `Play` is therefore followed by some steps before
 * the spectrum is read. The last suite leaves the manual clock and runs a whole engine on real
 * time, once with a driver that opens and once with one that does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <numbers>
#include <vector>

#include <SDL.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/test_engine.h"

using engine::AudioClip;
using engine::AudioClipRef;
using engine::AudioListener;
using engine::AudioMixer;
using engine::AudioMixerUpdateMode;
using engine::AudioSource;
using engine::FFTWindow;
using engine::GameObject;
using engine::Time;
using testing_support::TestEngine;

namespace {

// The engine on a manual clock mixes 800 frames per 60 Hz frame at 48 kHz.
constexpr int kRate = 48000;

// A mono sine at full level. The sample count is cut to a whole number: 0.5 s gives 24000 samples,
// which at pitch 1 last exactly 30 frames of 800.
AudioClipRef Tone(double frequency, double seconds, std::string name = "tone") {
  std::vector<float> data(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < data.size(); ++i) {
    data[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / kRate));
  }
  return AudioClip::Create(std::move(name), 1, kRate, std::move(data));
}

// `t` is declared first because creating the game object needs a running engine; members are
// destroyed in reverse, so `tone` is released while the engine still exists. `source` is a plain
// pointer that belongs to its game object.
struct AudioSourceTest : testing::Test {
  TestEngine t;
  AudioClipRef tone = Tone(1000, 0.5);
  AudioSource* source = GameObject::Create("speaker")->AddComponent<AudioSource>();

  // 512 bins cover 0 to 24000 Hz, 46.875 Hz each, so a 1000 Hz tone falls at 21.3, in bin 21.
  std::vector<float> Spectrum(AudioSource& s) {
    std::vector<float> bins(512);
    s.GetSpectrumData(bins, 0, FFTWindow::Blackman);
    return bins;
  }
  // The first index of the largest bin. Silence gives 0, so expecting 21 also proves that
  // something sounded.
  static int Peak(const std::vector<float>& bins) {
    return static_cast<int>(std::max_element(bins.begin(), bins.end()) - bins.begin());
  }
  // Compares with exact zero: silence here means no signal whatever, not a very quiet one.
  static bool AllZero(const std::vector<float>& bins) {
    return std::all_of(bins.begin(), bins.end(), [](float b) { return b == 0; });
  }
};

// The frame arithmetic of the other fixture tests rests on these two facts. With a device or
// another rate, the positions they expect would no longer hold.
TEST_F(AudioSourceTest, MixesWithoutADeviceOnTheEngineClock) {
  EXPECT_FALSE(engine::AudioSystem::Current().hasDevice());
  EXPECT_EQ(engine::AudioSystem::Current().core().sampleRate(), kRate);
}

TEST_F(AudioSourceTest, PlayingStateAndTimeFollowTheMix) {
  source->SetClip(tone);
  source->Play();
  EXPECT_TRUE(source->isPlaying()) << "at once, before the mix has heard of it";
  EXPECT_EQ(source->time(), 0.0f);
  // 15 frames are 12000 samples, 0.25 s, half of the clip. The tolerance below is a single sample.
  t.Step(15);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25f, 1.0f / kRate);
  // The 30th frame uses up the last sample, so the source stops without `Stop` and its position
  // returns to 0 instead of staying at 0.5.
  t.Step(15);
  EXPECT_FALSE(source->isPlaying()) << "the clip has ended";
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchAndVolumeReachTheMix) {
  struct Case { float pitch, expectedTime; };
  // Six frames are 0.1 s of output, and the position moves by that times the pitch: 0.5 gives 0.05
  // s, and 5 is held to 3 and gives 0.3 s.
  for (Case c : {Case{1, 0.1f}, Case{2, 0.2f}, Case{0.5f, 0.05f}, Case{5, 0.3f}}) {
    // Two seconds, so that even the fastest case stays far from the end, where the position would
    // jump back to 0.
    source->SetClip(Tone(1000, 2));
    source->SetPitch(c.pitch);
    source->Play();
    t.Step(6);
    EXPECT_NEAR(source->time(), c.expectedTime, 1e-4f) << "pitch " << c.pitch << " (at most 3)";
    source->Stop();
  }
  // Volume is limited to 1, and the getter reports the limited value.
  source->SetVolume(2);
  EXPECT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioSourceTest, PauseUnPauseStopAndSetTime) {
  source->SetClip(tone);
  source->SetTime(0.1f);
  source->Play();
  EXPECT_NEAR(source->time(), 0.1f, 1e-6f) << "a time set while stopped is where Play starts";
  t.Step(6);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // These 0.1 s pass while paused and must not count: the position stays at 0.1 + 0.1 = 0.2.
  t.Step(6);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f) << "paused, it holds";
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  t.Step(6);
  EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  // `Stop` rewinds and ends the playback, so there is no paused state left for `UnPause` to
  // continue.
  source->UnPause();
  EXPECT_FALSE(source->isPlaying()) << "a stopped source is not resumed";
}

TEST_F(AudioSourceTest, ClipsAreHeldOnlyWhileInUse) {
  AudioClipRef shot = Tone(500, 0.1, "shot");
  source->PlayOneShot(shot, 0.5f);
  // One-shots do not count towards `isPlaying`, which speaks for the source's own clip.
  EXPECT_FALSE(source->isPlaying());
  t.Step(1);
  // One reference is the local `shot`, the other is held for the playback.
  EXPECT_EQ(shot.use_count(), 2);
  // The shot lasts 4800 samples, six frames. With the step above this makes seven, one past its
  // end.
  t.Step(6);
  EXPECT_EQ(shot.use_count(), 1) << "an ended one-shot frees itself";

  source->SetClip(tone);
  // A looping clip never ends by itself, so only the destruction below can release it.
  source->SetLoop(true);
  source->Play();
  t.Step(1);
  // `source` dangles once this takes effect and is not touched again in this test.
  engine::Destroy(&source->gameObject());
  t.Step(2);
  EXPECT_EQ(tone.use_count(), 1) << "a destroyed source lets go of its clip";
}

TEST_F(AudioSourceTest, GameTimeSourcesHoldWhileTheTimeScaleIsZero) {
  AudioMixer mixer;
  auto music = mixer.AddGroup("Music");
  AudioSource* free = GameObject::Create("free")->AddComponent<AudioSource>();
  for (AudioSource* s : {source, free}) {
    s->SetClip(Tone(1000, 2));
    s->SetLoop(true);
    s->Play();
  }
  // The group is set while the source already plays, and the mixer's clock applies from then on.
  source->SetOutputAudioMixerGroup(music);
  t.Step(6);
  Time::SetTimeScale(0);
  // 30 frames are 0.5 s of real time: `free` goes from 0.1 to 0.6, while `source` stays where it
  // was.
  t.Step(30);
  EXPECT_NEAR(source->time(), 0.1f, 1e-4f) << "its mixer follows game time";
  EXPECT_TRUE(source->isPlaying()) << "held, not paused";
  EXPECT_NEAR(free->time(), 0.6f, 1e-4f) << "without a group it plays on real time";

  mixer.SetUpdateMode(AudioMixerUpdateMode::UnscaledTime);
  // The time scale is still 0, so the 0.5 s gained here come from the mixer's new update mode
  // alone.
  t.Step(30);
  EXPECT_NEAR(source->time(), 0.6f, 1e-4f);
  // Set through a static call and not through the fixture, so the test puts it back itself.
  Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, TheListenerPausesAndSilencesEverything) {
  source->SetClip(Tone(1000, 2));
  source->Play();
  t.Step(6);
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::pause());
  // The pause holds the position at 0.1, yet `isPlaying` stays true, unlike after the source's own
  // `Pause`.
  t.Step(6);
  EXPECT_NEAR(source->time(), 0.1f, 1e-4f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(AllZero(Spectrum(*source))) << "a held source sounds nothing";
  AudioListener::SetPause(false);
  // Three frames bring 2400 new samples, enough to push the silence of the pause out of the
  // analysed stretch.
  t.Step(3);
  EXPECT_EQ(Peak(Spectrum(*source)), 21);
  // A negative volume is limited to 0. Both listener settings are static and are set back before
  // the test ends.
  AudioListener::SetVolume(-1);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  t.Step(3);
  EXPECT_TRUE(AllZero(Spectrum(*source)));
  AudioListener::SetVolume(1);
}

TEST_F(AudioSourceTest, ExposedParametersOverrideAndClearBackToTheGroupsOwnVolume) {
  AudioMixer mixer;
  auto music = mixer.AddGroup("Music");
  auto sound = mixer.AddGroup("Sound");
  music->SetVolume(-3);
  mixer.ExposeParameter("MusicVolume", music);
  mixer.ExposeParameter("SoundVolume", sound);
  source->SetClip(Tone(1000, 2));
  source->SetLoop(true);
  source->SetOutputAudioMixerGroup(music);
  source->Play();
  t.Step(3);
  // The reference level, measured with the group at its own -3; later readings are compared with
  // it.
  float loud = Spectrum(*source)[21];
  EXPECT_GT(loud, 0.1f);

  float value = 0;
  EXPECT_TRUE(mixer.SetFloat("MusicVolume", -80));
  EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
  EXPECT_EQ(value, -80.0f);
  t.Step(3);
  EXPECT_TRUE(AllZero(Spectrum(*source)));
  EXPECT_TRUE(source->isPlaying()) << "a silenced group still plays";

  // Clearing must bring back -3, the group's own volume, and not 0.
  EXPECT_TRUE(mixer.ClearFloat("MusicVolume"));
  EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
  EXPECT_EQ(value, -3.0f);
  t.Step(3);
  EXPECT_NEAR(Spectrum(*source)[21], loud, 1e-3f);

  EXPECT_TRUE(mixer.SetFloat("SoundVolume", -80)) << "the other group";
  t.Step(3);
  EXPECT_NEAR(Spectrum(*source)[21], loud, 1e-3f);

  // An unknown name is refused by both calls and is named in the log.
  EXPECT_FALSE(mixer.SetFloat("Nope", 0));
  EXPECT_FALSE(mixer.GetFloat("Nope", value));
  EXPECT_TRUE(t.LogContains("'Nope'"));
}

TEST_F(AudioSourceTest, SpectrumFollowsTheSourcesOutput) {
  source->SetClip(Tone(1000, 2));
  source->SetVolume(0.5f);
  source->Play();
  t.Step(3);
  auto bins = Spectrum(*source);
  EXPECT_EQ(Peak(bins), 21) << "1 kHz at 48 kHz: bin 1000 / 24000 * 512";
  EXPECT_GT(bins[21], 0.05f);

  source->SetMute(true);
  t.Step(3);
  EXPECT_TRUE(AllZero(Spectrum(*source))) << "muted";
  source->SetMute(false);
  source->Stop();
  t.Step(3);
  EXPECT_TRUE(AllZero(Spectrum(*source))) << "stopped";

  // 500 is not a power of two. The buffer starts at 1 so that the zeros prove the call cleared it.
  std::vector<float> odd(500, 1.0f);
  source->GetSpectrumData(odd, 0, FFTWindow::Blackman);
  EXPECT_TRUE(std::all_of(odd.begin(), odd.end(), [](float b) { return b == 0; }));
  EXPECT_TRUE(t.LogContains("GetSpectrumData: 500 bins"));
}

TEST_F(AudioSourceTest, DisablingStopsAndANewClipStops) {
  source->SetClip(tone);
  source->Play();
  // Passing the clip already set keeps the playback going; a different clip, as below, ends it at
  // once.
  source->SetClip(tone);
  EXPECT_TRUE(source->isPlaying()) << "the same clip changes nothing";
  source->SetClip(Tone(500, 0.5));
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  t.Step(1);
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace

namespace {

// The real clock: SDL's dummy driver calls the mixer on its own thread; with
// a driver that cannot open, the main thread mixes and the game goes on.
struct DeviceCase {
  // `opens` is what `hasDevice` must report once the engine has started with this driver.
  const char* driver;
  bool opens;
};

class AudioDeviceTest : public testing::TestWithParam<DeviceCase> {};

TEST_P(AudioDeviceTest, ASourceOnRealTimePlaysToItsEnd) {
  const DeviceCase& c = GetParam();
  auto data = testing_support::MakeTempDir("vrel-audio-device");
  // Over SDL_AUDIODRIVER too, which the test environment sets.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, c.driver, SDL_HINT_OVERRIDE);
  std::vector<std::string> lines;
  // Installed before the engine starts, to catch its start-up lines. It writes to the local
  // `lines`, so the former sink must be back before the function returns.
  auto previousSink = engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  {
    // The inner scope ends the engine before the log sink, the driver hint and the data directory
    // are undone.
    engine::EngineConfig config;
    config.dataDir = data;
    engine::EngineApp engine(config);
    EXPECT_EQ(engine::AudioSystem::Current().hasDevice(), c.opens);
    AudioSource* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(Tone(1000, 0.05));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Bounded wait on real time: the dummy device plays at about real speed.
    double start = Time::realtimeSinceStartup();
    while (source->isPlaying() && Time::realtimeSinceStartup() - start < 5.0) {
      // Frames must keep running, since without a device the mixing happens here on the main
      // thread.
      engine.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
  }
  engine::Log::SetSink(previousSink);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  std::filesystem::remove_all(data);
  auto audioLines = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Audio:"); });
  EXPECT_EQ(audioLines, 1) << "the device, or its absence, is logged once";
}

// The names come from `opens` because test names may not contain hyphens, as "no-such-driver"
// does.
INSTANTIATE_TEST_SUITE_P(Drivers, AudioDeviceTest,
                         testing::Values(DeviceCase{"dummy", true}, DeviceCase{"no-such-driver", false}),
                         [](const auto& info) { return std::string(info.param.opens ? "Dummy" : "Missing"); });

}  // namespace
