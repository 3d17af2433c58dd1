#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "game/foundation/custom_clip.h"
#include "game/foundation/sound_types.h"

namespace game {

/// A music record that names its clip by path instead of holding it, so only
/// the music that plays is in memory.
class CustomClipMemoryFriendly {
 public:
  std::string name = "Zene";
  /// The clip's path below "music/".
  std::string audioClipPath;
  AudioMixerGroupTypes audioMixerGroupType = AudioMixerGroupTypes::Ambient;
  /// Carried with the record; music always starts at kMusicVolume.
  float volume = 0.5f;
  bool randomizeVolume = false;
  engine::Vec2 randomizeVolumeBetween{0, 0};
  float pitch = 1;
  bool randomizePitch = false;
  engine::Vec2 randomizePitchBetween{0, 0};

  /// The volume every music record starts at.
  static constexpr float kMusicVolume = 0.6f;

  /// A playable record: the clip loaded from "music/" + audioClipPath (on
  /// every call; null when the asset is missing), the group, name and pitch
  /// settings copied, volume kMusicVolume. Main thread.
  CustomClip CloneToCustomClip() const;
};

}  // namespace game
