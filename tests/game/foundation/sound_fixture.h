#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/custom_clip.h"
#include "game/foundation/sound_manager.h"
#include "support/test_engine.h"

namespace sound_testing {

/// The rate the engine mixes at on the manual clock.
inline constexpr int kRate = 48000;

/// A mono sine of `frames` frames; `rising` makes it grow from silence to
/// `amplitude` over its length.
inline engine::AudioClipRef Sine(double hz, int frames, float amplitude = 0.5f, std::string name = "sine",
                                 bool rising = false) {
  std::vector<float> data(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double envelope = rising ? static_cast<double>(i) / frames : 1.0;
    data[static_cast<std::size_t>(i)] =
        static_cast<float>(amplitude * envelope * std::sin(2.0 * std::numbers::pi * hz * i / kRate));
  }
  return engine::AudioClip::Create(std::move(name), 1, kRate, std::move(data));
}

/// A short blip of `seconds`.
inline engine::AudioClipRef Blip(std::string name, double seconds = 0.1) {
  return Sine(880, static_cast<int>(seconds * kRate), 0.3f, std::move(name));
}

inline game::CustomClip Record(engine::AudioClipRef clip, float volume = 0.5f,
                               game::AudioMixerGroupTypes group = game::AudioMixerGroupTypes::Ambient) {
  game::CustomClip record;
  record.AudioClipNew = std::move(clip);
  record.volume = volume;
  record.audioMixerGroupType = group;
  return record;
}

/// A headless engine with an audio configuration (holding the game's mixer
/// and no records) and a sound manager.
struct SoundFixture : testing::Test {
  testing_support::TestEngine t;
  game::AudioConfigDatabase* config =
      engine::GameObject::Create("AudioConfigDatabase")->AddComponent<game::AudioConfigDatabase>();
  game::SoundManager* sounds = engine::GameObject::Create("SoundManager")->AddComponent<game::SoundManager>();

  std::vector<engine::AudioSource*> Held() const { return Sources(sounds->holder()); }
  std::vector<engine::AudioSource*> Idle() const { return Sources(sounds->inactiveHolder()); }
  static std::vector<engine::AudioSource*> Sources(const std::vector<engine::Handle<engine::AudioSource>>& list) {
    std::vector<engine::AudioSource*> out;
    for (const auto& handle : list) out.push_back(handle.Get());
    return out;
  }
  /// Steps frames until `done` holds, at most `limit` frames; false if never.
  template <class Done>
  bool StepUntil(Done done, int limit = 120) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      t.Step();
    }
    return done();
  }
};

}  // namespace sound_testing
