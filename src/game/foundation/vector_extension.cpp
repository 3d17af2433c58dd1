#include "game/foundation/vector_extension.h"

#include <algorithm>

namespace game::VectorExtension {
namespace {

std::mt19937& Random() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

}  // namespace

float RemapValue(float value, engine::Vec2 inRange, engine::Vec2 outRange, bool clamped) {
  float span = inRange.y - inRange.x;
  float t = span != 0 ? (value - inRange.x) / span : 0;
  if (clamped) t = std::clamp(t, 0.0f, 1.0f);
  return outRange.x + (outRange.y - outRange.x) * t;
}

float RandomVec(engine::Vec2 range) {
  std::uniform_real_distribution<float> d(std::min(range.x, range.y), std::nextafter(std::max(range.x, range.y), 1e30f));
  return d(Random());
}

int RandomVec(glm::ivec2 range) {
  if (range.y <= range.x) return range.x;
  std::uniform_int_distribution<int> d(range.x, range.y - 1);
  return d(Random());
}

}  // namespace game::VectorExtension
