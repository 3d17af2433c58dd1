/*
 * Draws small pictures from distance shapes and turns them into sprites. A Shape pairs a function,
 * giving the distance in pixels to its edge (negative inside), with a box that bounds the search
 * for pixels. The painting calls visit the nearby pixels through ForEachNear and change pixels_ at
 * once, so their order is the layering. Take converts the float canvas to an 8-bit image, and
 * Register passes that on to RegisterItemSprite. On the canvas y points up; Take flips the rows.
 */
#include "game/items/item_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/shapes.h"
#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"

namespace game {
namespace {

using engine::Color;
using engine::Rect;
using engine::Shapes;
using engine::Vec2;
using engine::Vec4;

// Stands for infinity in boxes and distances, yet is small enough for ForEachNear to convert to
// int.
constexpr float kFar = 1e6f;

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
  // For boxes that don't meet, the upper corner is raised to the lower one, which gives an empty
  // box instead of a negative size.
  return Around(lo, glm::max(lo, hi));
}
Rect BoundsOf(const std::vector<Vec2>& points, float radius) {
  // Starts inverted, so the first point sets both corners.
  Vec2 lo(kFar), hi(-kFar);
  for (Vec2 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Widened(Around(lo, hi), radius);
}

// 0 at `from`, 1 at `to`, clamped; a span of nothing is the `from` colour.
float Along(float v, float from, float to) { return to != from ? std::clamp((v - from) / (to - from), 0.0f, 1.0f) : 0.0f; }

}  // namespace

Rect ItemPainter::Shape::Everywhere() { return Around(Vec2(-kFar), Vec2(kFar)); }

Color Darker(Color c, float amount) { return Color(c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a); }

Color Lighter(Color c, float amount) {
  return Color(c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a);
}

Color Shade(Color c, float t) {
  // The sign chooses white or black and the size of t how far to go; alpha is kept.
  const Color to = t >= 0 ? Color(1, 1, 1, c.a) : Color(0, 0, 0, c.a);
  return Color::Lerp(c, to, std::abs(t));
}

std::shared_ptr<engine::Sprite> ItemPainter::Registered(std::string_view name) { return engine::Sprites::Find(name); }

// At least one pixel each way, even for a zero or negative size. The canvas starts out fully
// transparent.
ItemPainter::ItemPainter(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Vec4(0)) {}

ItemPainter::ItemPainter(Vec2 worldSize)
    : ItemPainter(static_cast<int>(std::lround(Px(worldSize.x))), static_cast<int>(std::lround(Px(worldSize.y)))) {}

void ItemPainter::Blend(int x, int y, Color c, float coverage) {
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  Vec4& dst = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  // Source-over blending with colours not multiplied by alpha, hence the division. White at 0.5
  // over black at 0.5 gives alpha 0.75 and a grey of 0.5 / 0.75 = 0.67. The early return above
  // keeps the divisor from being zero.
  const float outA = a + dst.a * (1 - a);
  const engine::Vec3 rgb = (engine::Vec3(c.r, c.g, c.b) * a + engine::Vec3(dst) * dst.a * (1 - a)) / outA;
  dst = Vec4(rgb, outA);
}

template <class Pixel>
void ItemPainter::ForEachNear(const Shape& shape, float reach, Pixel&& pixel) {
  // One pixel of soft edge (and the reach) lies outside the shape's box.
  const Rect box = Widened(shape.bounds, reach + 1);
  const int x0 = std::max(0, static_cast<int>(std::floor(box.xMin())));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(box.xMax())));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.yMin())));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(box.yMax())));
  // Distances change by at most one pixel per pixel, so a block whose centre
  // lies farther out than its half diagonal plus the reach has nothing to
  // paint: small shapes on large pictures cost little.
  constexpr int kBlock = 8;
  // For a full block with no reach this is 5.66 + 1 = 6.66 pixels. A shape must not report more
  // than its true distance, or blocks it touches would be skipped; reporting less costs only time.
  const float skip = kBlock * 0.7072f + reach + 1;
  for (int by = y0; by < y1; by += kBlock) {
    const int byEnd = std::min(by + kBlock, y1);
    for (int bx = x0; bx < x1; bx += kBlock) {
      const int bxEnd = std::min(bx + kBlock, x1);
      if (shape(Vec2(static_cast<float>(bx + bxEnd), static_cast<float>(by + byEnd)) / 2.0f) > skip) continue;
      for (int y = by; y < byEnd; ++y) {
        for (int x = bx; x < bxEnd; ++x) {
          // Shapes are sampled at pixel centres, so pixel 0 is measured at 0.5.
          const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
          pixel(x, y, p, shape(p));
        }
      }
    }
  }
}

void ItemPainter::Fill(const Shape& shape, const Paint& paint, float outline, Color line) {
  ForEachNear(shape, 0, [&](int x, int y, Vec2 p, float d) {
    // Soft edge one pixel wide: half covered on the edge itself, full from half a pixel inside,
    // nothing from half a pixel outside.
    const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
    if (coverage <= 0) return;
    Color c = paint(p);
    // The outline lies within the shape and doesn't enlarge it. With a width of 3 the colour is
    // pure line down to 2.5 pixels deep, an even mix at 3 and pure paint from 3.5.
    if (outline > 0) c = Color::Lerp(line, c, std::clamp(-d - outline + 0.5f, 0.0f, 1.0f));
    Blend(x, y, c, coverage);
  });
}

void ItemPainter::Fill(const Shape& shape, Color fill, float outline, Color line) {
  Fill(shape, [fill](Vec2) { return fill; }, outline, line);
}

void ItemPainter::Shadow(const Shape& shape, Color color, float softness) {
  // Keeps the division below away from zero.
  softness = std::max(softness, 0.5f);
  ForEachNear(shape, softness, [&](int x, int y, Vec2, float d) {
    // Runs from 0 at softness inside the edge to 1 at softness outside. The smooth step makes the
    // edge itself half covered, so a shadow also fades inward.
    const float t = std::clamp((d + softness) / (2 * softness), 0.0f, 1.0f);
    Blend(x, y, color, 1 - t * t * (3 - 2 * t));
  });
}

void ItemPainter::Glow(const Shape& shape, float softness, Color color) {
  softness = std::max(softness, 1.0f);
  ForEachNear(shape, softness, [&](int x, int y, Vec2, float d) {
    // Unlike Shadow, the inside keeps full strength and the fade lies wholly outside, falling with
    // the square: a quarter is left at half the softness.
    const float t = std::clamp(d / softness, 0.0f, 1.0f);
    Blend(x, y, color, (1 - t) * (1 - t));
  });
}

void ItemPainter::Erase(const Shape& shape) {
  // Lowers alpha alone, to 0 inside and to half on the edge; the colour stays in the pixel.
  ForEachNear(shape, 0, [&](int x, int y, Vec2, float d) {
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)].a *=
        std::clamp(d + 0.5f, 0.0f, 1.0f);
  });
}

engine::Image ItemPainter::Take() const {
  // Three rings of colour around the painted pixels are enough for the
  // filtering of a picture drawn at about its size.
  const int w = width_, h = height_;
  std::vector<Vec4> bled = pixels_;
  for (int pass = 0; pass < 3; ++pass) {
    // Each pass reads `bled` and writes `next`, so colour spreads by one pixel per pass. Written
    // in place, it would run on along the scan direction.
    std::vector<Vec4> next = bled;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (bled[static_cast<std::size_t>(y * w + x)].a > 0) continue;
        engine::Vec3 sum(0);
        float weight = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const Vec4& n = bled[static_cast<std::size_t>(ny * w + nx)];
            // At first only painted neighbours count; later passes also take transparent ones that
            // hold a colour, which is how the next ring gets its source.
            if (n.a > 0 || (pass > 0 && glm::length(engine::Vec3(n)) > 0)) {
              sum += engine::Vec3(n);
              weight += 1;
            }
          }
        }
        // Alpha stays 0: the added colour is there for filtering and doesn't change the picture's
        // outline.
        if (weight > 0) next[static_cast<std::size_t>(y * w + x)] = Vec4(sum / weight, 0);
      }
    }
    bled = std::move(next);
  }
  engine::Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Vec4& c = bled[static_cast<std::size_t>(y * w + x)];
      // Canvas row 0 is the bottom one and goes to the last row of the image.
      std::uint8_t* px = image.Pixel(x, h - 1 - y);
      px[0] = Byte(c.r);
      px[1] = Byte(c.g);
      px[2] = Byte(c.b);
      px[3] = Byte(c.a);
    }
  }
  return image;
}

std::shared_ptr<engine::Sprite> ItemPainter::Register(const std::string& name, Vec2 pivot, Vec4 border,
                                                      float pixelsPerUnit) const {
  return RegisterItemSprite(name, Take(), pixelsPerUnit, pivot, border);
}

ItemPainter::Shape ItemPainter::Box(Vec2 centre, Vec2 half, float radius) {
  return {[=](Vec2 p) { return Box(p, centre, half, radius); }, Around(centre - half, centre + half)};
}

ItemPainter::Shape ItemPainter::Circle(Vec2 centre, float radius) {
  return {[=](Vec2 p) { return Circle(p, centre, radius); }, Widened(Around(centre, centre), radius)};
}

ItemPainter::Shape ItemPainter::Ellipse(Vec2 centre, Vec2 radii) {
  return {[=](Vec2 p) { return Ellipse(p, centre, radii); }, Around(centre - radii, centre + radii)};
}

ItemPainter::Shape ItemPainter::Capsule(Vec2 a, Vec2 b, float radius) {
  return {[=](Vec2 p) { return Capsule(p, a, b, radius); }, BoundsOf({a, b}, radius)};
}

ItemPainter::Shape ItemPainter::Polygon(std::vector<Vec2> points) {
  // Taken before the points are moved into the function below.
  const Rect bounds = BoundsOf(points, 0);
  return {[points = std::move(points)](Vec2 p) { return Shapes::PolygonDistance(p, points); }, bounds};
}

ItemPainter::Shape ItemPainter::Stroke(std::vector<Vec2> points, float radius) {
  const Rect bounds = BoundsOf(points, radius);
  return {[points = std::move(points), radius](Vec2 p) {
            float d = kFar;
            // The nearest segment decides, which rounds the joints. Fewer than two points have no
            // segment, so the distance stays huge and nothing is painted.
            for (std::size_t i = 1; i < points.size(); ++i) d = std::min(d, Shapes::SegmentDistance(p, points[i - 1], points[i]));
            return d - radius;
          },
          bounds};
}

ItemPainter::Shape ItemPainter::HalfPlane(float y, bool above) {
  // Negative on the kept side: with `above`, a point 3 over the line gives -3.
  return {[=](Vec2 p) { return above ? y - p.y : p.y - y; },
          above ? Around({-kFar, y}, {kFar, kFar}) : Around({-kFar, -kFar}, {kFar, y})};
}

ItemPainter::Shape ItemPainter::Union(Shape a, Shape b) {
  const Rect bounds = Joined(a.bounds, b.bounds);
  return {[a = std::move(a.distance), b = std::move(b.distance)](Vec2 p) { return std::min(a(p), b(p)); }, bounds};
}

ItemPainter::Shape ItemPainter::Intersect(Shape a, Shape b) {
  const Rect bounds = Common(a.bounds, b.bounds);
  // A point is inside only if both distances are negative, so the larger one decides. Outside a
  // corner that is less than the true distance, which ForEachNear tolerates.
  return {[a = std::move(a.distance), b = std::move(b.distance)](Vec2 p) { return std::max(a(p), b(p)); }, bounds};
}

ItemPainter::Shape ItemPainter::Subtract(Shape from, Shape cut) {
  // Cutting can't enlarge a shape, so the first one's box still holds.
  const Rect bounds = from.bounds;
  return {[from = std::move(from.distance), cut = std::move(cut.distance)](Vec2 p) { return std::max(from(p), -cut(p)); },
          bounds};
}

ItemPainter::Shape ItemPainter::Grow(Shape shape, float by) {
  // A negative amount shrinks the shape; the box then stays as it was, larger than needed but
  // still valid.
  const Rect bounds = Widened(shape.bounds, std::max(by, 0.0f));
  return {[d = std::move(shape.distance), by](Vec2 p) { return d(p) - by; }, bounds};
}

ItemPainter::Shape ItemPainter::Moved(Shape shape, Vec2 by) {
  const Rect bounds{shape.bounds.x + by.x, shape.bounds.y + by.y, shape.bounds.width, shape.bounds.height};
  // Moving the shape by an offset means sampling the original at the point less that offset.
  return {[d = std::move(shape.distance), by](Vec2 p) { return d(p - by); }, bounds};
}

float ItemPainter::Box(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  // A radius beyond the smaller half size would turn the inner box inside out; at the limit the
  // short sides become full half circles.
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  // Offset from the box left after taking off the radius. For half sizes (10, 5), radius 2 and a
  // point 13 to the right, q is (5, -3) and the result 5 + 0 - 2 = 3, the gap to the side at 10.
  const Vec2 q = glm::abs(p - centre) - (half - Vec2(radius));
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float ItemPainter::Circle(Vec2 p, Vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float ItemPainter::Ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
  // Scaled to the smaller radius: never more than the true distance, and
  // close enough to it for soft edges of one pixel.
  return (glm::length((p - centre) / radii) - 1) * std::min(radii.x, radii.y);
}

float ItemPainter::Polygon(Vec2 p, const std::vector<Vec2>& points) { return Shapes::PolygonDistance(p, points); }

float ItemPainter::Capsule(Vec2 p, Vec2 a, Vec2 b, float halfWidth) { return Shapes::SegmentDistance(p, a, b) - halfWidth; }

ItemPainter::Paint ItemPainter::Vertical(Color bottom, Color top, float y0, float y1) {
  return [=](Vec2 p) { return Color::Lerp(bottom, top, Along(p.y, y0, y1)); };
}

ItemPainter::Paint ItemPainter::Horizontal(Color left, Color right, float x0, float x1) {
  return [=](Vec2 p) { return Color::Lerp(left, right, Along(p.x, x0, x1)); };
}

engine::Image RoundedTile(const TileStyle& s) {
  ItemPainter painter(s.width, s.height);
  const Vec2 half(static_cast<float>(s.width) / 2, static_cast<float>(s.height) / 2);
  painter.Fill(ItemPainter::Box(half, half, s.radius),
               ItemPainter::Vertical(s.bottom, s.top, 0, static_cast<float>(s.height)), s.outlineWidth, s.outline);
  if (s.gloss > 0) {
    // A thin light line just inside the upper edge catches the light.
    const float inset = s.outlineWidth + 2;
    // The line's centre, 1.5 being its half thickness. A tile 64 high with an outline of 3 has an
    // inset of 5 and a centre at 57.5, so the line covers 56 to 59.
    const float y = static_cast<float>(s.height) - inset - 1.5f;
    // Together with the inset this starts the line about where the rounded corner ends; the
    // minimum of 2 serves tiles with tight corners.
    const float r = std::max(s.radius - inset, 2.0f);
    painter.Fill(ItemPainter::Capsule({inset + r, y}, {s.width - inset - r, y}, 1.5f), Color(1, 1, 1, s.gloss));
  }
  return painter.Take();
}

std::shared_ptr<engine::Sprite> RegisterItemSprite(const std::string& name, engine::Image image, float pixelsPerUnit,
                                                   Vec2 pivot, Vec4 border) {
  // The empty braces leave the sprite's second argument at its default value; the finished sprite
  // is both registered under the name and returned.
  auto sprite = engine::Sprite::Create(engine::Texture::FromImage(std::move(image)), {}, pivot, pixelsPerUnit, border);
  engine::Sprites::Register(name, sprite);
  return sprite;
}

}  // namespace game
