/*
 * Names the glm vector, quaternion and matrix types for the engine and adds small value types for
 * colours, rectangles and boxes. Nothing here checks or clamps its input, so ranges and
 * non-negative sizes are up to the caller.
 */
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A colour with components from 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  /// From 8-bit components, as written in the palette (0xRRGGBB).
  static constexpr Color FromHex(unsigned rgb, float alpha = 1) {
    // Each byte is shifted down, masked and divided by 255: 0xFF8000 gives r 1, g 128/255 or about
    // 0.502, and b 0.
    return Color(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha);
  }
  static Color Lerp(const Color& a, const Color& b, float t) {
    // t is not clamped: from 0.2 to 0.6, a t of 1.5 gives 0.8.
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
  }
  constexpr Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }
  Vec4 ToVec4() const { return Vec4(r, g, b, a); }

  friend constexpr bool operator==(const Color&, const Color&) = default;
  friend constexpr Color operator*(const Color& x, const Color& y) {
    // Alpha is multiplied as well, so two half-transparent colours give 0.25.
    return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
  }
};

/// An axis-aligned rectangle: position is its lower-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return Vec2(x + width / 2, y + height / 2); }
  // All four edges count as inside, so a point on the border shared by two rectangles is in both.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// An axis-aligned box by centre and half-extents.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(Vec3 p) const {
    // The faces count as inside; a negative extent puts min above max, and then no point passes.
    return glm::all(glm::lessThanEqual(min(), p)) && glm::all(glm::lessThanEqual(p, max()));
  }
};

}  // namespace engine
