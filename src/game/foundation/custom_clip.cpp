/*
 * Resolves the clip, volume and pitch of one use from fixed or randomized settings.
 */
#include "game/foundation/custom_clip.h"

#include "game/foundation/vector_extension.h"

namespace game {

engine::AudioClipRef CustomClip::audioClip() const {
  if (customClipSubs.empty()) {
    if (AudioClipNew || clipPath.empty()) return AudioClipNew;
    // The result is not stored here, so each call asks `Load` again.
    return engine::AudioClip::Load(clipPath);
  }
  // Relies on the integer draw leaving out its upper bound, since the size itself is no valid
  // index.
  const int index = VectorExtension::RandomVec(glm::ivec2(0, static_cast<int>(customClipSubs.size())));
  return customClipSubs[static_cast<std::size_t>(index)];
}

float CustomClip::PickVolume() const {
  return randomizeVolume ? VectorExtension::RandomVec(randomizeVolumeBetween) : volume;
}

float CustomClip::PickPitch() const {
  return randomizePitch ? VectorExtension::RandomVec(randomizePitchBetween) : pitch;
}

}  // namespace game
