#pragma once

#include "engine/core/math_types.h"

namespace game {

/// Small component-wise operations on vectors.
namespace VectorExtension {

inline engine::Vec3 Vec4XYZ(engine::Vec4 v) { return engine::Vec3(v); }
inline engine::Vec3 CosVec3(engine::Vec3 v) { return glm::cos(v); }
template <class V>
V FloatAdd(V v, float f) { return v + f; }
template <class V>
V Mul(V v, V w) { return v * w; }
template <class V>
V ClampVec(V v, engine::Vec2 range) { return glm::clamp(v, V(range.x), V(range.y)); }
/// Maps `value` from inRange to outRange (x is the low end, y the high one),
/// clamped to outRange when `clamped`.
float RemapValue(float value, engine::Vec2 inRange, engine::Vec2 outRange, bool clamped);
/// A uniform float from range.x to range.y, both included, from the
/// engine's seeded source (engine::Random).
float RandomVec(engine::Vec2 range);
/// A uniform integer from range.x included to range.y excluded (range.x when
/// empty), likewise.
int RandomVec(glm::ivec2 range);

}  // namespace VectorExtension

/// A float range set on a component; Lerp does not clamp.
struct RangeFloat {
  float min = 0;
  float max = 1;
  float Min() const { return min; }
  float Max() const { return max; }
  float Lerp(float t) const { return min + (max - min) * t; }
};

/// An int range set on a component; Lerp truncates toward zero.
struct RangeInt {
  int min = 0;
  int max = 1;
  int Min() const { return min; }
  int Max() const { return max; }
  int Lerp(float t) const { return static_cast<int>(static_cast<float>(max - min) * t + static_cast<float>(min)); }
};

}  // namespace game
