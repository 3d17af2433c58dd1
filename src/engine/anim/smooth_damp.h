#pragma once

#include <limits>

#include "engine/core/math_types.h"

namespace engine {

/// One step of critically damped smoothing of `current` toward `target`: a
/// spring that arrives in about `smoothTime` seconds and never passes the
/// target. `velocity` carries the motion from one call to the next (start it
/// at 0 and keep it). `maxSpeed` caps the speed (units per second);
/// `deltaTime` is the step in seconds. A step of 0 or less returns `current`
/// and leaves `velocity` alone.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
/// The same on vectors: the speed cap applies to the length of the motion.
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime);

/// The same over this frame's game time (`Time::deltaTime`); needs a running
/// engine.
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime,
                float maxSpeed = std::numeric_limits<float>::infinity());
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime,
                float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace engine
