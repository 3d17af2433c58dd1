/*
 * Paints simple shapes into images on the CPU and registers a standard set as sprites. Most shapes
 * are given as a signed distance function, which FromDistance samples at each pixel centre and
 * turns into alpha, so a new shape needs only a new distance formula. Plain rectangles and
 * gradients have no soft edge and write their pixels directly. Distances use y up, while image
 * rows run from the top down.
 */
#include "engine/render/shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/sprites.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Clamping first keeps the rounded value within 0 to 255; 0.5 gives 127.5, which rounds to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void Put(Image& image, int x, int y, Color c) {
  std::uint8_t* p = image.Pixel(x, y);
  p[0] = Byte(c.r);
  p[1] = Byte(c.g);
  p[2] = Byte(c.b);
  p[3] = Byte(c.a);
}

// Fills by signed distance (negative inside, in pixels; y up from the bottom):
// one pixel of soft edge gives the anti-aliasing.
Image FromDistance(int width, int height, Color fill, const std::function<float(Vec2)>& distance,
                   float outline = 0, Color outlineColor = Color()) {
  Image image(std::max(width, 1), std::max(height, 1));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Samples the pixel centre and flips the row: in a 64 px image, row 0 is at y = 63.5 and row
      // 63 at y = 0.5.
      Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(image.height - y) - 0.5f);
      float d = distance(p);
      // The edge fades over one pixel: a distance of -0.5 gives full coverage, 0 gives half and
      // 0.5 gives none.
      float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      Color c = fill;
      // The outline lies inside the shape. With outline = 3 the colour is all outline down to a
      // distance of -2.5, half and half at -3, and all fill from -3.5 inwards.
      if (outline > 0) c = Color::Lerp(outlineColor, fill, std::clamp(-d - outline + 0.5f, 0.0f, 1.0f));
      Put(image, x, y, c.WithAlpha(c.a * coverage));
    }
  }
  return image;
}

// The empty rect makes Sprite::Create use the whole texture. At 100 pixels per unit a 64 px shape
// is 0.64 units wide.
void RegisterImage(const std::string& name, Image image, Vec4 border = Vec4(0)) {
  Sprites::Register(name, Sprite::Create(Texture::FromImage(std::move(image)), {}, Vec2(0.5f), 100.0f, border));
}

}  // namespace

float Shapes::SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  // The clamp keeps the nearest point on the segment: for (0, 0) to (10, 0) and p = (13, 4), t is
  // 1.3 cut to 1, and the distance is 5. The 1e-6 floor avoids dividing by zero when a equals b,
  // which gives the distance to a.
  float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

float Shapes::PolygonDistance(Vec2 p, const std::vector<Vec2>& points) {
  float d = 1e9f;
  bool inside = false;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    d = std::min(d, SegmentDistance(p, points[j], points[i]));
    const Vec2 &a = points[i], &b = points[j];
    // Casts a ray towards larger x and flips inside at each edge it crosses. The two y tests must
    // differ, which skips level edges and so keeps the division from being by zero, and counts a
    // corner the ray passes through once. An empty list never enters the loop and returns 1e9.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside ? -d : d;
}

Image Shapes::Rectangle(int width, int height, Color fill) {
  Image image(std::max(width, 1), std::max(height, 1));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) Put(image, x, y, fill);
  }
  return image;
}

Image Shapes::RoundedRectangle(int width, int height, float radius, Color fill, float outline, Color outlineColor) {
  Vec2 half(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  return FromDistance(
      width, height, fill,
      [&](Vec2 p) {
        // Folds the point into one quadrant and measures from the centre of the rounded corner.
        // For 64 by 64 with radius 16, p = (32, 63.5) gives q = (-16, 15.5) and a distance of
        // -0.5, just inside the top edge.
        Vec2 q = glm::abs(p - half) - (half - Vec2(radius));
        return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
      },
      outline, outlineColor);
}

Image Shapes::Circle(int diameter, Color fill) {
  float r = static_cast<float>(diameter) / 2;
  return FromDistance(diameter, diameter, fill, [&](Vec2 p) { return glm::length(p - Vec2(r)) - r; });
}

Image Shapes::Ring(int diameter, float thickness, Color fill) {
  float r = static_cast<float>(diameter) / 2;
  float t = std::clamp(thickness, 1.0f, r);
  // Measures from the middle of the band: diameter 128 and thickness 12 give a centre line at
  // radius 58, so the band runs from 52 to 64.
  return FromDistance(diameter, diameter, fill,
                      [&](Vec2 p) { return std::abs(glm::length(p - Vec2(r)) - (r - t / 2)) - t / 2; });
}

Image Shapes::Triangle(int width, int height, Color fill) {
  float w = static_cast<float>(width), h = static_cast<float>(height);
  std::vector<Vec2> points{{0, 0}, {w, 0}, {w / 2, h}};
  return FromDistance(width, height, fill, [&](Vec2 p) { return PolygonDistance(p, points); });
}

Image Shapes::Star(int diameter, int points, float innerRatio, Color fill) {
  points = std::max(points, 3);
  float r = static_cast<float>(diameter) / 2;
  std::vector<Vec2> corners;
  for (int i = 0; i < points * 2; ++i) {
    // Starts at 90 degrees so that the first point faces up, then alternates outer and inner
    // corners. Five points make ten corners, 36 degrees apart.
    float angle = kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
    float radius = i % 2 == 0 ? r : r * innerRatio;
    corners.emplace_back(r + std::cos(angle) * radius, r + std::sin(angle) * radius);
  }
  return FromDistance(diameter, diameter, fill, [&](Vec2 p) { return PolygonDistance(p, corners); });
}

Image Shapes::Gradient(int width, int height, Color from, Color to, bool vertical) {
  Image image(std::max(width, 1), std::max(height, 1));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Takes t at pixel centres, so the end pixels are close to the two colours but not equal to
      // them: 4 pixels give 0.125, 0.375, 0.625 and 0.875. The vertical case is reversed because
      // row 0 is the top.
      float t = vertical ? 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height)
                         : (static_cast<float>(x) + 0.5f) / static_cast<float>(image.width);
      Put(image, x, y, Color::Lerp(from, to, t));
    }
  }
  return image;
}

void Shapes::RegisterBuiltIn() {
  // Transparent white, not transparent black, so blending towards white changes only the alpha and
  // leaves no grey in between.
  Color clear(1, 1, 1, 0);
  RegisterImage("shapes/square", Rectangle(64, 64));
  RegisterImage("shapes/rounded", RoundedRectangle(64, 64, 16), Vec4(16));
  RegisterImage("shapes/circle", Circle(128));
  RegisterImage("shapes/ring", Ring(128, 12));
  RegisterImage("shapes/triangle", Triangle(128, 128));
  RegisterImage("shapes/star", Star(128));
  RegisterImage("shapes/gradient-h", Gradient(128, 4, clear, Color()));
  RegisterImage("shapes/gradient-v", Gradient(4, 128, clear, Color(), true));
  // The border of 20 exceeds the corner radius of 16, so the whole curve stays in the unscaled
  // corners when the panel is drawn sliced.
  RegisterImage("ui/rounded-panel", RoundedRectangle(64, 64, 16, Color(), 3, Color(0.6f, 0.6f, 0.6f)), Vec4(20));
  RegisterImage("ui/rounded-outline", RoundedRectangle(64, 64, 16, clear, 3, Color()), Vec4(20));
  RegisterImage("ui/white", Rectangle(4, 4), Vec4(1));
}

}  // namespace engine
