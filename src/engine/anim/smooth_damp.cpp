/*
 * Moves a float or vector toward its target by one damped-spring step. The public overloads
 * forward to the Step template, and those without a deltaTime pass Time::deltaTime(). The scalar
 * Dot and Length let that template serve floats as well as glm vectors.
 */
#include "engine/anim/smooth_damp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace engine {
namespace {

float Dot(float a, float b) {
  return a * b;
}
float Length(float a) {
  return std::abs(a);
}
template <class V>
float Dot(V a, V b) {
  return glm::dot(a, b);
}
template <class V>
float Length(V a) {
  return glm::length(a);
}

// The spring's exact decay e^(-omega dt) is replaced by a cheap rational
// approximation that is accurate for the step sizes of a frame.
template <class V>
V Step(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  // Written as a negation so that a NaN step returns here too.
  if (!(deltaTime > 0)) return current;
  // The floor keeps omega finite, at most 20000.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // For smoothTime 0.2 and a 0.02 step, x is 0.2 and decay 0.8189, against an exact 0.8187.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  V change = current - target;
  V goal = target;
  float maxChange = maxSpeed * smoothTime;
  float distance = Length(change);
  if (distance > maxChange) change = change * (maxChange / distance);
  // Aims at a nearer point when the cap applies: from 0 to 10 with smoothTime 0.5 and maxSpeed 4,
  // change shrinks from -10 to -2 and target becomes 2. `goal` keeps the real 10 for the overshoot
  // test.
  target = current - change;

  // Must read the old velocity, so it comes before the update below.
  V temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  V output = target + (change + temp) * decay;

  // Never step past the goal: stop on it, at rest.
  if (Dot(goal - current, output - goal) > 0) {
    output = goal;
    velocity = V(0);
  }
  return output;
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  return Step(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  return Step(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  return Step(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed) {
  return Step(current, target, velocity, smoothTime, maxSpeed, Time::deltaTime());
}
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed) {
  return Step(current, target, velocity, smoothTime, maxSpeed, Time::deltaTime());
}
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed) {
  return Step(current, target, velocity, smoothTime, maxSpeed, Time::deltaTime());
}

}  // namespace engine
