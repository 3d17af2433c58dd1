/*
 * Builds pictures pixel by pixel from distance functions. A caller makes shapes with the static
 * factories, combines them with Union, Subtract and the like, and hands them to Fill, FillVertical
 * or Soft, which differ only in the colour and softness they pass to Blend. Blend walks the
 * shape's box, turns distance into coverage and lays the colour over what image_ already holds, so
 * later calls cover earlier ones. A combinator must return a box that holds its whole shape, since
 * Blend paints nothing beyond the box and a small margin.
 */
#include "game/items/pickup_painter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/shapes.h"

namespace game {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

// The box edge for shapes without an end. It still fits an int in Blend, and floats of this size
// step by a sixteenth of a pixel, so a height such as 1000058 keeps its edge.
constexpr float kFar = 1e6f;

using engine::Shapes;

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Rect Around(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
Rect Widened(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
Rect Joined(const Rect& a, const Rect& b) {
  return Around({std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin())},
                {std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax())});
}
Rect Common(const Rect& a, const Rect& b) {
  const Vec2 lo(std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin()));
  const Vec2 hi(std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax()));
  // Boxes that do not meet would give a negative size: x from 0 to 10 against 20 to 30 makes lo 20
  // and hi 10. Raising hi to lo leaves an empty box at 20 instead.
  return Around(lo, glm::max(lo, hi));
}
Rect BoundsOf(const std::vector<Vec2>& points, float radius) {
  Vec2 lo(kFar), hi(-kFar);
  for (Vec2 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Widened(Around(lo, hi), radius);
}

}  // namespace

PickupPainter::PickupPainter(int width, int height) : image_(std::max(width, 1), std::max(height, 1)) {}

template <class ColourAt>
void PickupPainter::Blend(const Shape& shape, float softness, ColourAt colourAt) {
  // One pixel of soft edge (or the glow's reach) lies outside the shape's box.
  const Rect r = Widened(shape.bounds, softness + 1);
  const int x0 = std::max(0, static_cast<int>(std::floor(r.xMin())));
  const int x1 = std::min(image_.width, static_cast<int>(std::ceil(r.xMax())));
  const int y0 = std::max(0, static_cast<int>(std::floor(r.yMin())));
  const int y1 = std::min(image_.height, static_cast<int>(std::ceil(r.yMax())));
  for (int y = y0; y < y1; ++y) {
    // Shapes count y upwards while the image stores its top row first, so y 0 lands in the last
    // row.
    const int row = image_.height - 1 - y;
    for (int x = x0; x < x1; ++x) {
      const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float d = shape(p);
      float coverage;
      if (softness > 0) {
        const float t = std::clamp(d / softness, 0.0f, 1.0f);
        coverage = (1 - t) * (1 - t);
      } else {
        // A pixel centre on the edge gets half coverage, one half a pixel inside gets all and one
        // half a pixel outside gets none.
        coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      }
      if (coverage <= 0) continue;
      const Color c = colourAt(p);
      const float sa = c.a * coverage;
      std::uint8_t* px = image_.Pixel(x, row);
      const float da = px[3] / 255.0f;
      const float oa = sa + da * (1 - sa);
      // A fully clear colour over a clear pixel makes no alpha, and mix would divide by zero.
      if (oa <= 0) continue;
      // Straight alpha "over": the sprite shader blends with source alpha.
      auto mix = [&](float s, std::uint8_t d8) { return (s * sa + d8 / 255.0f * da * (1 - sa)) / oa; };
      px[0] = Byte(mix(c.r, px[0]));
      px[1] = Byte(mix(c.g, px[1]));
      px[2] = Byte(mix(c.b, px[2]));
      px[3] = Byte(oa);
    }
  }
}

void PickupPainter::Fill(const Shape& shape, Color color) {
  Blend(shape, 0, [&](Vec2) { return color; });
}

void PickupPainter::FillVertical(const Shape& shape, Color bottom, Color top, float y0, float y1) {
  // Rows that nearly coincide would divide by about zero, so the span falls back to 1. With y1
  // below y0 the span is negative and the blend simply runs downwards.
  const float span = std::abs(y1 - y0) > 1e-3f ? y1 - y0 : 1.0f;
  Blend(shape, 0, [&](Vec2 p) { return Color::Lerp(bottom, top, std::clamp((p.y - y0) / span, 0.0f, 1.0f)); });
}

void PickupPainter::Soft(const Shape& shape, float softness, Color color) {
  // Blend takes softness 0 as a hard edge, so smaller values are raised to one pixel.
  Blend(shape, std::max(softness, 1.0f), [&](Vec2) { return color; });
}

PickupPainter::Shape PickupPainter::Circle(Vec2 centre, float radius) {
  return {[=](Vec2 p) { return glm::length(p - centre) - radius; }, Widened(Around(centre, centre), radius)};
}

PickupPainter::Shape PickupPainter::Ellipse(Vec2 centre, Vec2 radii) {
  // Close enough to a true distance near the edge, which is all the soft edge reads.
  return {[=](Vec2 p) { return (glm::length((p - centre) / radii) - 1) * std::min(radii.x, radii.y); },
          Around(centre - radii, centre + radii)};
}

PickupPainter::Shape PickupPainter::Box(Vec2 centre, Vec2 half, float radius) {
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  // With half (12, 16) and radius 4, a point 13 right of the centre gives q = (5, -12): length 5,
  // inner term 0, less 4 makes 1 pixel outside. At the centre q = (-8, -12), which gives -8 - 4 =
  // -12.
  return {[=](Vec2 p) {
            const Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
          },
          Around(centre - half, centre + half)};
}

PickupPainter::Shape PickupPainter::Capsule(Vec2 a, Vec2 b, float radius) {
  return {[=](Vec2 p) { return Shapes::SegmentDistance(p, a, b) - radius; }, BoundsOf({a, b}, radius)};
}

PickupPainter::Shape PickupPainter::Polygon(std::vector<Vec2> points) {
  // Taken before the capture below moves the points away.
  const Rect bounds = BoundsOf(points, 0);
  return {[points = std::move(points)](Vec2 p) { return Shapes::PolygonDistance(p, points); }, bounds};
}

PickupPainter::Shape PickupPainter::Stroke(std::vector<Vec2> points, float radius) {
  const Rect bounds = BoundsOf(points, radius);
  return {[points = std::move(points), radius](Vec2 p) {
            // With fewer than two points no segment is measured and d stays huge, so nothing is
            // painted.
            float d = 1e9f;
            for (std::size_t i = 1; i < points.size(); ++i) d = std::min(d, Shapes::SegmentDistance(p, points[i - 1], points[i]));
            return d - radius;
          },
          bounds};
}

PickupPainter::Shape PickupPainter::HalfPlane(float y, bool above) {
  return {[=](Vec2 p) { return above ? y - p.y : p.y - y; },
          above ? Around({-kFar, y}, {kFar, kFar}) : Around({-kFar, -kFar}, {kFar, y})};
}

PickupPainter::Shape PickupPainter::Union(Shape a, Shape b) {
  const Rect bounds = Joined(a.bounds, b.bounds);
  return {[a = std::move(a.distance), b = std::move(b.distance)](Vec2 p) { return std::min(a(p), b(p)); }, bounds};
}

PickupPainter::Shape PickupPainter::Intersect(Shape a, Shape b) {
  const Rect bounds = Common(a.bounds, b.bounds);
  return {[a = std::move(a.distance), b = std::move(b.distance)](Vec2 p) { return std::max(a(p), b(p)); }, bounds};
}

PickupPainter::Shape PickupPainter::Subtract(Shape from, Shape cut) {
  // Cutting can only remove, so the box of the first shape still holds the result.
  const Rect bounds = from.bounds;
  return {[from = std::move(from.distance), cut = std::move(cut.distance)](Vec2 p) { return std::max(from(p), -cut(p)); },
          bounds};
}

PickupPainter::Shape PickupPainter::Grow(Shape shape, float by) {
  // A negative value shrinks the shape but keeps the old box, which is then merely larger than
  // needed.
  const Rect bounds = Widened(shape.bounds, std::max(by, 0.0f));
  return {[d = std::move(shape.distance), by](Vec2 p) { return d(p) - by; }, bounds};
}

PickupPainter::Shape PickupPainter::Moved(Shape shape, Vec2 by) {
  const Rect bounds{shape.bounds.x + by.x, shape.bounds.y + by.y, shape.bounds.width, shape.bounds.height};
  return {[d = std::move(shape.distance), by](Vec2 p) { return d(p - by); }, bounds};
}

}  // namespace game
