/*
 * Describes pictures as signed distances and paints them into sprites. A Shape maps a point on a
 * 100 by 100 square, y up, to its distance from an outline, negative inside. Combining functions
 * capture their parts by value, so a result does not depend on the shapes it was made from. A
 * Painter stacks layers in call order: its drawing methods go through Layer, which samples the
 * shape, and Over, which blends each pixel. Register comes last, as it copies the pixels painted
 * so far.
 */
#include "game/menus/menu_shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/codec/image.h"
#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "game/foundation/palette.h"

namespace game::menu_shapes {
namespace {

using engine::Color;
using engine::Vec2;

constexpr float kPi = 3.14159265f;

// Written out in floats: the pictures are drawn in every build, the
// unoptimized ones too.
float Length(float x, float y) { return std::sqrt(x * x + y * y); }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  float abx = b.x - a.x, aby = b.y - a.y, apx = p.x - a.x, apy = p.y - a.y;
  // Clamping t keeps the nearest point on the segment, so past an end the distance is to that end.
  // The 1e-6 keeps the division defined when a and b are the same point.
  float t = std::clamp((apx * abx + apy * aby) / std::max(abx * abx + aby * aby, 1e-6f), 0.0f, 1.0f);
  return Length(apx - abx * t, apy - aby * t);
}

// The distance to the segment, when it is nearer than `best`.
float NearerSegment(Vec2 p, Vec2 a, Vec2 b, float best) {
  // Its bounding box is no farther than the segment: a cheap way past most.
  float gx = std::max({std::min(a.x, b.x) - p.x, p.x - std::max(a.x, b.x), 0.0f});
  float gy = std::max({std::min(a.y, b.y) - p.y, p.y - std::max(a.y, b.y), 0.0f});
  if (gx * gx + gy * gy >= best * best) return best;
  return std::min(best, SegmentDistance(p, a, b));
}

// Clamps before scaling, so a value slightly out of range cannot wrap round: 1.01 gives 255.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Shape Circle(Vec2 c, float r) {
  return [=](Vec2 p) { return Length(p.x - c.x, p.y - c.y) - r; };
}

// Exact on the edge and approximate elsewhere: scaling by the smaller radius makes distances come
// out short along the longer axis. With radii 11 and 8, a point 1 unit past the long end gives (12
// / 11 - 1) * 8 = 0.73.
Shape Ellipse(Vec2 c, Vec2 radii) {
  return [=](Vec2 p) {
    return (Length((p.x - c.x) / radii.x, (p.y - c.y) / radii.y) - 1) * std::min(radii.x, radii.y);
  };
}

// `half` reaches to the outer edge and the rounding is taken from inside it, so `radius` must not
// exceed either half size. The first term measures outside the box, the second inside.
Shape Box(Vec2 c, Vec2 half, float radius) {
  return [=](Vec2 p) {
    float qx = std::abs(p.x - c.x) - (half.x - radius), qy = std::abs(p.y - c.y) - (half.y - radius);
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

// `thickness` is the full width of the stroke, so half of it lies on each side of the line; the
// ends are round.
Shape Capsule(Vec2 a, Vec2 b, float thickness) {
  return [=](Vec2 p) { return SegmentDistance(p, a, b) - thickness / 2; };
}

// The nearest edge gives the distance, and the edges crossed to the right of p give the sign: an
// odd count means inside. Corners may therefore run either way round, and concave outlines work.
// Subtracting `rounding` at the end pushes the edges outwards and rounds the outer corners.
Shape Polygon(std::vector<Vec2> points, float rounding) {
  return [points = std::move(points), rounding](Vec2 p) {
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      d = NearerSegment(p, points[j], points[i], d);
      const Vec2 &a = points[i], &b = points[j];
      // The first test passes only when the edge's ends lie on different sides of p.y, so the
      // division by b.y - a.y never meets zero.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return (inside ? -d : d) - rounding;
  };
}

Shape Ring(Vec2 c, float r, float thickness) {
  return [=](Vec2 p) { return std::abs(Length(p.x - c.x, p.y - c.y) - r) - thickness / 2; };
}

Shape Union(std::vector<Shape> shapes) {
  return [shapes = std::move(shapes)](Vec2 p) {
    // Starts far outside, so an empty list gives a shape that covers nothing.
    float d = 1e9f;
    for (const Shape& s : shapes) d = std::min(d, s(p));
    return d;
  };
}

// Where the distances differ by less than k, the result sinks below the smaller one and fills the
// notch between the shapes. With da = db = 2 and k = 6, h is 0.5 and the result 2 - 6 * 0.25 =
// 0.5. Farther apart it is the plain minimum. k must be above zero.
Shape Melt(Shape a, Shape b, float k) {
  return [=](Vec2 p) {
    const float da = a(p), db = b(p);
    const float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
    return db + (da - db) * h - k * h * (1 - h);
  };
}

Shape Intersect(Shape a, Shape b) {
  return [=](Vec2 p) { return std::max(a(p), b(p)); };
}

// Negating b's distance swaps its inside and outside, so what remains lies in a and not in b.
Shape Subtract(Shape a, Shape b) {
  return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}

Shape Grow(Shape a, float by) {
  return [=](Vec2 p) { return a(p) - by; };
}

Shape Moved(Shape a, Vec2 by) {
  return [=](Vec2 p) { return a(Vec2(p.x - by.x, p.y - by.y)); };
}

// Turns the sample point by `radians`, so the shape itself turns the other way: with y up, a
// positive angle turns it clockwise. Sine and cosine are worked out once, not at each sample.
Shape Rotated(Shape a, Vec2 c, float radians) {
  const float s = std::sin(radians), k = std::cos(radians);
  return [=](Vec2 p) {
    const Vec2 d = p - c;
    return a(c + Vec2(d.x * k - d.y * s, d.x * s + d.y * k));
  };
}

Shape Above(float y) {
  return [=](Vec2 p) { return y - p.y; };
}

Shape Below(float y) {
  return [=](Vec2 p) { return p.y - y; };
}

Shape CloudSymbol() {
  return Union({Circle(Vec2(36, 44), 16), Circle(Vec2(56, 55), 21), Circle(Vec2(73, 42), 14),
                Box(Vec2(53, 36), Vec2(31, 10), 10)});
}

Shape CloseSymbol() { return Union({Capsule({31, 31}, {69, 69}, 13), Capsule({31, 69}, {69, 31}, 13)}); }

Shape BackSymbol() {
  return Union({Capsule({30, 50}, {74, 50}, 13), Capsule({30, 50}, {50, 70}, 13), Capsule({30, 50}, {50, 30}, 13)});
}

Shape ResetSymbol() {
  constexpr float r = 28, gapFrom = 20 * kPi / 180, gapTo = 75 * kPi / 180;
  Vec2 c(50, 48);
  auto at = [&](float angle, float radius) { return c + Vec2(std::cos(angle), std::sin(angle)) * radius; };
  // The wedge cuts the gap from 20 to 75 degrees. Its corners lie at radius 70 so that its
  // straight far side, about 62 from the centre, stays beyond the ring's outer edge at 28 + 4.5 =
  // 32.5.
  Shape ring = Subtract(Ring(c, r, 9), Polygon({c, at(gapFrom, 70), at(gapTo, 70)}));
  // The arrow head at the end of the stroke, pointing on round the circle.
  Vec2 end = at(gapFrom, r), radial = glm::normalize(end - c), tangent(-radial.y, radial.x);
  Shape head = Polygon({end + radial * 14.0f, end - radial * 14.0f, end + tangent * 17.0f}, 1);
  return Union({ring, head});
}

Shape HeartSymbol(Vec2 c, float size) {
  // The offsets below are laid out for a size of 20. Size 32 scales them by 1.6, so the heart
  // reaches 18 * 1.6 = 28.8 units to either side of c.
  float s = size / 20;
  return Union({Circle(c + Vec2(-8.5f, 5) * s, 9.5f * s), Circle(c + Vec2(8.5f, 5) * s, 9.5f * s),
                Polygon({c + Vec2(-17.6f, 2) * s, c + Vec2(0, -17) * s, c + Vec2(17.6f, 2) * s, c + Vec2(0, 8) * s},
                        0.5f * s)});
}

Shape StarSymbol(Vec2 c, float r) {
  std::vector<Vec2> corners;
  // Ten corners, 36 degrees apart, take turns between the tips at r and the notches at 0.47 r. The
  // first points straight up.
  for (int i = 0; i < 10; ++i) {
    float angle = kPi / 2 + static_cast<float>(i) * kPi / 5;
    float radius = i % 2 == 0 ? r : r * 0.47f;
    corners.emplace_back(c.x + std::cos(angle) * radius, c.y + std::sin(angle) * radius);
  }
  return Polygon(std::move(corners), 1);
}

Shape VideoScreen() { return Box(Vec2(50, 50), Vec2(35, 27), 13); }

Shape VideoPlay() { return Polygon({{42, 36}, {42, 64}, {66, 50}}, 2.5f); }

Shape LockShackle() {
  // The half ring spans 27.5 to 36.5 on its left side, just as wide as the leg below it. The legs
  // go down to 46, well under the body's top at 57, so the lock holds together.
  return Union({Intersect(Ring(Vec2(50, 58), 18, 9), Above(56)), Box(Vec2(32, 52), Vec2(4.5f, 6), 1),
                Box(Vec2(68, 52), Vec2(4.5f, 6), 1)});
}

Shape LockBody() { return Box(Vec2(50, 35), Vec2(30, 22), 8); }

Shape LockHole() {
  return Union({Circle(Vec2(50, 39), 6), Polygon({{46, 37}, {54, 37}, {51.5f, 25}, {48.5f, 25}}, 0.5f)});
}

Shape GiftBody() { return Box(Vec2(50, 34), Vec2(30, 22), 5); }

Shape GiftLid() { return Box(Vec2(50, 60), Vec2(35, 9), 5); }

Shape GiftBow() { return Union({Ellipse(Vec2(39, 77), Vec2(11, 8)), Ellipse(Vec2(61, 77), Vec2(11, 8))}); }

namespace {

// Two strands round an upright axis, with rungs between them.
constexpr float kDnaTop = 90, kDnaBottom = 12, kDnaWidth = 19, kDnaTurns = 2.2f * kPi / (kDnaTop - kDnaBottom);

// A wave x = 50 + w sin(k (y - bottom) + phase): its distance taken along
// the wave's normal, which is near enough for a thick stroke.
Shape Strand(float phase) {
  return [=](Vec2 q) {
    // Holding y within the strand makes points above or below it measure to its end, so the stroke
    // stops there instead of running on.
    const float y = std::clamp(q.y, kDnaBottom, kDnaTop);
    const float a = kDnaTurns * (y - kDnaBottom) + phase;
    // `slope` is the sideways change per unit of height. Dividing dx by sqrt(1 + slope * slope)
    // turns the level distance into one across the stroke, which keeps steep and flat parts about
    // equally thick.
    const float dx = q.x - (50 + kDnaWidth * std::sin(a)), slope = kDnaWidth * kDnaTurns * std::cos(a);
    return Length(dx / std::sqrt(1 + slope * slope), q.y - y) - 4.5f;
  };
}

}  // namespace

Shape DnaBack() { return Strand(kPi); }

Shape DnaFront() { return Strand(0); }

Shape DnaRungs() {
  std::vector<Shape> rungs;
  for (int i = 1; i < 9; ++i) {
    float y = kDnaBottom + (kDnaTop - kDnaBottom) * static_cast<float>(i) / 9;
    float x = kDnaWidth * std::sin(kDnaTurns * (y - kDnaBottom));
    // Near a crossing the strands leave no room for a rung. Of the eight heights, the fourth and
    // the eighth give |x| of about 1.3 and 2.6 and are left out. x may be negative, which merely
    // swaps the capsule's ends.
    if (std::abs(x) > 6) rungs.push_back(Capsule(Vec2(50 - x, y), Vec2(50 + x, y), 4.5f));
  }
  return Union(std::move(rungs));
}

// The small circle's foot at 76 lies under the large one's top at 79, and the wide melt of 22
// draws both into one soft point.
Shape DropShape() { return Melt(Circle(Vec2(50, 42), 37), Circle(Vec2(50, 83), 7), 22); }

// `pixels` must be above zero, as it divides the 100 units. The canvas starts fully transparent,
// and its rows count from the bottom, as y does.
Painter::Painter(int pixels)
    : pixels_(pixels),
      unitsPerPixel_(100.0f / static_cast<float>(pixels)),
      colors_(static_cast<std::size_t>(pixels) * static_cast<std::size_t>(pixels), Color(0, 0, 0, 0)) {}

void Painter::Fill(const Shape& shape, Color color) {
  Layer(shape, 0, [&](float d) { return color.WithAlpha(color.a * Coverage(d)); });
}

// Alpha is 0 on the edge and reaches the full value `falloff` units inside, along a smooth curve.
// `falloff` must be above zero.
void Painter::Fade(const Shape& shape, Color color, float falloff) {
  Layer(shape, 0, [&](float d) {
    const float t = std::clamp(-d / falloff, 0.0f, 1.0f);
    return color.WithAlpha(color.a * t * t * (3 - 2 * t));
  });
}

// The rim lies inside the edge: pixels deeper than `outline` get the fill, shallower ones the
// darker mix. Alpha comes from the coverage alone, so the fill's own alpha does not count.
void Painter::Outlined(const Shape& shape, Color fill, float outline) {
  const Color rim = Color::Lerp(fill, Palette::text, 0.42f);
  Layer(shape, 0, [&](float d) {
    Color c = Color::Lerp(rim, fill, Coverage(d + outline));
    return c.WithAlpha(Coverage(d));
  });
}

void Painter::Gloss(const Shape& shape, Vec2 centre, Vec2 radii, float alpha) {
  Fill(Intersect(shape, Ellipse(centre, radii)), Color(1, 1, 1, alpha));
}

// The shadow is the shape moved down and softened across its edge, from full at blur / 2 inside to
// nothing at blur / 2 outside. Passing `blur` as the reach keeps Layer from skipping blocks in
// that outer part. `blur` must be above zero.
void Painter::Shadow(const Shape& shape, float drop, float blur, float alpha) {
  Layer(Moved(shape, Vec2(0, -drop)), blur, [&](float d) {
    float t = std::clamp(0.5f - d / blur, 0.0f, 1.0f);
    return Palette::text.WithAlpha(alpha * t * t * (3 - 2 * t));
  });
}

std::shared_ptr<engine::Sprite> Painter::Register(const std::string& name) const {
  engine::Image image(pixels_, pixels_);
  for (int y = 0; y < pixels_; ++y) {
    for (int x = 0; x < pixels_; ++x) {
      const Color& c = colors_[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels_) + static_cast<std::size_t>(x)];
      // Painter rows run upwards and image rows downwards, so row 0 is written to the last image
      // row.
      std::uint8_t* out = image.Pixel(x, pixels_ - 1 - y);
      out[0] = Byte(c.r);
      out[1] = Byte(c.g);
      out[2] = Byte(c.b);
      out[3] = Byte(c.a);
    }
  }
  auto sprite = engine::Sprite::Create(engine::Texture::FromImage(std::move(image)));
  engine::Sprites::Register(name, sprite);
  return sprite;
}

// Spreads the edge over one pixel: half a pixel outside gives 0, on the edge 0.5, half a pixel
// inside 1.
float Painter::Coverage(float d) const { return std::clamp(0.5f - d / unitsPerPixel_, 0.0f, 1.0f); }

/// Paints `colorAt(distance)` wherever the shape reaches, `reach` units past
/// its edge counted.
template <class ColorAt>
void Painter::Layer(const Shape& shape, float reach, ColorAt&& colorAt) {
  constexpr int kBlock = 8;
  // The distances are close to true ones, so a block whose centre lies this
  // far from the edge lies wholly on one side of it (with room to spare for
  // the rounder approximations).
  const float margin = 1.5f * 0.7072f * kBlock * unitsPerPixel_ + unitsPerPixel_;
  // A fade has no single inside colour: its blocks are all drawn pixel by pixel.
  const Color inside = colorAt(-1e6f);
  // Compares the colour just past the margin with the one deep inside. At 192 pixels the margin is
  // about 4.9 units, where a Fill is already at full coverage; a Fade over 35 units is still
  // rising there.
  const bool flatInside = colorAt(-margin * 1.01f) == inside;
  for (int by = 0; by < pixels_; by += kBlock) {
    for (int bx = 0; bx < pixels_; bx += kBlock) {
      // One sample at the block's centre decides for up to 64 pixels: skip them, fill them with
      // one colour, or sample each at its own centre.
      const float d = shape(Vec2((bx + kBlock * 0.5f) * unitsPerPixel_, (by + kBlock * 0.5f) * unitsPerPixel_));
      if (d > margin + reach) continue;
      const bool solid = flatInside && d < -margin;
      for (int y = by; y < std::min(by + kBlock, pixels_); ++y) {
        for (int x = bx; x < std::min(bx + kBlock, pixels_); ++x) {
          if (solid) {
            Over(x, y, inside);
            continue;
          }
          Over(x, y, colorAt(shape(Vec2((x + 0.5f) * unitsPerPixel_, (y + 0.5f) * unitsPerPixel_))));
        }
      }
    }
  }
}

void Painter::Over(int x, int y, Color src) {
  // Besides saving work, this keeps the division below defined: past it, a is at least src.a and
  // so above zero.
  if (src.a <= 0) return;
  Color& dst = colors_[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels_) + static_cast<std::size_t>(x)];
  float a = src.a + dst.a * (1 - src.a);
  // Colours are stored without alpha multiplied in, so each is weighted by its alpha and the sum
  // divided by the new one. White at 0.5 over opaque black gives 0.5 grey with alpha 1.
  auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
  dst = Color(mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a);
}

}  // namespace game::menu_shapes
