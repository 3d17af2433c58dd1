#pragma once

#include <utility>
#include <vector>

#include "engine/core/math_types.h"

namespace engine {

/// Colours (alpha included) at times 0..1, blended linearly between keys.
/// No keys: white.
struct Gradient {
  std::vector<std::pair<float, Color>> keys;

  Gradient() = default;
  Gradient(Color constant) : keys{{0.0f, constant}} {}  // NOLINT: implicit by design
  Gradient(Color from, Color to) : keys{{0.0f, from}, {1.0f, to}} {}
  Color Evaluate(float t) const;
};

/// Values at times 0..1, linear between keys. No keys: 1.
struct LinearCurve {
  std::vector<std::pair<float, float>> keys;

  LinearCurve() = default;
  LinearCurve(float constant) : keys{{0.0f, constant}} {}  // NOLINT: implicit by design
  LinearCurve(float from, float to) : keys{{0.0f, from}, {1.0f, to}} {}
  float Evaluate(float t) const;
};

}  // namespace engine
