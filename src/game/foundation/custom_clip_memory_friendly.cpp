/*
 * Builds a playable record from a stored one, loading its clip at that moment.
 */
#include "game/foundation/custom_clip_memory_friendly.h"

namespace game {

CustomClip CustomClipMemoryFriendly::CloneToCustomClip() const {
  CustomClip clip;
  clip.AudioClipNew = engine::AudioClip::Load("music/" + audioClipPath);
  clip.audioMixerGroupType = audioMixerGroupType;
  clip.name = name;
  // `randomizeVolume` keeps its default of false in the clone, so `PickVolume` returns exactly
  // this value.
  clip.volume = kMusicVolume;
  clip.pitch = pitch;
  clip.randomizePitch = randomizePitch;
  clip.randomizePitchBetween = randomizePitchBetween;
  return clip;
}

}  // namespace game
