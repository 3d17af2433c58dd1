#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "game/foundation/sound_types.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

/// A trigger zone that plays sounds and particle bursts as the blob goes in
/// or comes out. Each entry waits `minDifferenceBetweenActivations` seconds
/// before it plays again, so a blob that jitters on the edge plays it once.
class EventBasedPlayer : public engine::Behaviour {
 public:
  enum class WhenToPlay { Hozzaereskor = 0, Kilepeskor = 1, HozzaereskorEsKilepeskor = 2 };

  struct SoundEntry {
    std::string name = "Zene";
    engine::AudioClipRef audioClip;
    /// When not empty, one of these plays instead of `audioClip`.
    std::vector<engine::AudioClipRef> multipleAudioClips;
    WhenToPlay mikorJatszodjonLe = WhenToPlay::Hozzaereskor;
    AudioMixerGroupTypes audioMixerGroupType = AudioMixerGroupTypes::Ambient;
    float volume = 0.5f;
    bool randomizeVolume = false;
    engine::Vec2 randomizeVolumeBetween{0.5f, 0.5f};
    float pitch = 1;
    bool randomizePitch = false;
    engine::Vec2 randomizePitchBetween{1, 1};
    /// Plays only for the running blob.
    bool csakAzElsoKarakternel = false;
    /// Seconds since the level was loaded.
    float lastTimeActivated = 0;
  };
  struct ParticleEntry {
    std::string name = "Particle";
    /// The template of the burst (an object with particle systems); a copy
    /// plays at `localPosition` in the zone.
    std::string particleObject;
    engine::Vec3 localPosition{0};
    WhenToPlay mikorJatszodjonLe = WhenToPlay::Hozzaereskor;
    bool csakAzElsoKarakternel = false;
    float lastTimeActivated = 0;
  };

  std::vector<SoundEntry> soundEntries;
  std::vector<ParticleEntry> particleEntries;
  float minDifferenceBetweenActivations = 0.25f;

 protected:
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  void Activate(engine::Collider2D& other, bool entering);
  /// Seconds since the level was loaded.
  float Now() const;
  bool Ready(engine::Collider2D& other, bool onlyRunningBlob, float& lastTimeActivated) const;
  static void PlaySound(const SoundEntry& entry);
  void PlayParticles(const ParticleEntry& entry) const;

  float loadedAt_ = 0;
};

}  // namespace game
