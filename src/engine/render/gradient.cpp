/*
 * Interpolates between keyed values with one shared search, so colours and numbers follow the same
 * rules: times outside the keys take the nearest end value, and keys must be in ascending time.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace engine {
namespace {

template <class T, class Mix>
T EvaluateKeys(const std::vector<std::pair<float, T>>& keys, float t, T none, Mix mix) {
  if (keys.empty()) return none;
  if (t <= keys.front().first) return keys.front().second;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].first) {
      float span = keys[i].first - keys[i - 1].first;
      // Keys (0, 2) and (1, 4) at t 0.25 give f 0.25 and so the value 2.5.
      float f = span > 0 ? (t - keys[i - 1].first) / span : 1.0f;
      return mix(keys[i - 1].second, keys[i].second, f);
    }
  }
  return keys.back().second;
}

}  // namespace

Color Gradient::Evaluate(float t) const {
  return EvaluateKeys(keys, t, Color(), [](const Color& a, const Color& b, float f) { return Color::Lerp(a, b, f); });
}

float LinearCurve::Evaluate(float t) const {
  return EvaluateKeys(keys, t, 1.0f, [](float a, float b, float f) { return a + (b - a) * f; });
}

}  // namespace engine
