#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/codec/image.h"
#include "engine/core/math_types.h"
#include "engine/render/camera.h"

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

/// The colour of a captured frame at a screen point (pixels from the lower left), clamped to the frame.
inline Rgb PixelAt(const engine::Image& frame, engine::Vec2 screen) {
  const int x = std::clamp(static_cast<int>(screen.x), 0, frame.width - 1);
  const int y = std::clamp(static_cast<int>(screen.y), 0, frame.height - 1);
  const std::uint8_t* p = frame.Pixel(x, frame.height - 1 - y);
  return {p[0], p[1], p[2]};
}

/// The colour `camera` drew at a world point in a captured frame.
inline Rgb WorldPixelAt(const engine::Image& frame, const engine::Camera& camera, engine::Vec2 world) {
  const engine::Vec3 s = camera.WorldToScreenPoint({world.x, world.y, 0});
  return PixelAt(frame, engine::Vec2(s.x, s.y));
}

/// "r,g,b", for a failure message.
inline std::string Show(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

}  // namespace testing_support
