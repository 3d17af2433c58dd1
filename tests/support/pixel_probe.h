#pragma once

#include <cstdlib>
#include <string>

#include "engine/core/math_types.h"

namespace testing_support {

/// One pixel of a captured frame.
struct Rgb {
  int r, g, b;
};

/// Whether every channel of `c` lies within `tolerance` (of 255) of `expected`.
inline bool Near(Rgb c, engine::Color expected, int tolerance) {
  auto close = [&](int v, float e) { return std::abs(v - static_cast<int>(e * 255)) <= tolerance; };
  return close(c.r, expected.r) && close(c.g, expected.g) && close(c.b, expected.b);
}

/// "r,g,b", for a failure message.
inline std::string Show(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

}  // namespace testing_support
