#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math_types.h"
#include "game/foundation/sound_types.h"

namespace game {

/// What one sound sounds like: a clip or alternatives to draw from, a volume
/// and a pitch (each fixed or drawn from a range), the mixer group and the
/// reverb switch. Plain data, set up with the audio configuration.
class CustomClip {
 public:
  /// A label only.
  std::string name = "Zene";
  /// The clip, unless there are alternatives.
  engine::AudioClipRef AudioClipNew;
  /// Without AudioClipNew: the asset the clip is loaded from on first use
  /// (through the engine's clip cache), so that no sound is decoded before
  /// it is heard.
  std::string clipPath;
  /// Alternatives; when there are any, each use draws one and AudioClipNew
  /// is ignored.
  std::vector<engine::AudioClipRef> customClipSubs;
  bool NoReverb = true;
  AudioMixerGroupTypes audioMixerGroupType = AudioMixerGroupTypes::Ambient;
  float volume = 0.5f;
  bool randomizeVolume = false;
  /// Lower and upper bound.
  engine::Vec2 randomizeVolumeBetween{0, 0};
  float pitch = 1;
  bool randomizePitch = false;
  engine::Vec2 randomizePitchBetween{0, 0};

  /// The clip of one use: a uniform draw from the alternatives when there
  /// are any (every call draws anew), else AudioClipNew, else the clip at
  /// clipPath (decoded by the first call). May be null. Main thread.
  engine::AudioClipRef audioClip() const;
  /// The volume of one use: drawn from the range when randomized.
  float PickVolume() const;
  /// The pitch of one use, likewise.
  float PickPitch() const;
};

}  // namespace game
