/*
 * Remaps floats linearly and draws random numbers from ranges held in two-component vectors.
 */
#include "game/foundation/vector_extension.h"

#include <algorithm>

#include "engine/core/random.h"

namespace game::VectorExtension {

float RemapValue(float value, engine::Vec2 inRange, engine::Vec2 outRange, bool clamped) {
  float span = inRange.y - inRange.x;
  // An empty inRange maps to outRange.x. Otherwise 5 in 0..10 gives t = 0.5, which is 30 in
  // 20..40.
  float t = span != 0 ? (value - inRange.x) / span : 0;
  // Clamping t instead of the result also works when outRange runs downwards.
  if (clamped) t = std::clamp(t, 0.0f, 1.0f);
  return outRange.x + (outRange.y - outRange.x) * t;
}

float RandomVec(engine::Vec2 range) { return engine::Random::Range(range.x, range.y); }

int RandomVec(glm::ivec2 range) { return engine::Random::Range(range.x, range.y); }

}  // namespace game::VectorExtension
