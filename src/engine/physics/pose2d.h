#pragma once

#include <cmath>

#include <box2d/b2_math.h>

#include "engine/core/math_types.h"
#include "engine/core/transform.h"

namespace engine {

/// A transform's place in the physics plane: x, y and the rotation about z.
struct Pose2D {
  b2Vec2 position;
  float angle;  // radians

  static Pose2D Of(const Transform& transform) {
    Vec3 p = transform.position();
    // The rotation alone: a mirrored scale must not turn the body round.
    Vec3 right = transform.rotation() * Vec3(1, 0, 0);
    return {b2Vec2(p.x, p.y), std::atan2(right.y, right.x)};
  }
};

inline Vec2 ToVec2(const b2Vec2& v) { return {v.x, v.y}; }
inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

}  // namespace engine
