/*
 * Draws pictures on the processor by blending shapes, given as distance functions, into a buffer
 * of float colours. Fill and Shadow turn the distance at each pixel centre into a coverage,
 * ForEachNear picks the pixels worth asking about, and Blend lays the colour over what is there.
 * The buffer is premultiplied with its rows from the bottom, and Take converts it to bytes with
 * straight alpha and rows from the top. RoundedTile shows the usual course: make a painter, fill
 * from back to front, take the image.
 */
#include "game/items/terrain_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/shapes.h"
#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Sizes below 1 become 1, so the buffer has at least one pixel. The buffer's size reads width_ and
// height_, which works because both are declared before pixels_ and so are set first.
TerrainPainter::TerrainPainter(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color(0, 0, 0, 0)) {}

// Lays a straight-alpha colour over the premultiplied pixel. Red at half alpha on an empty pixel
// stores (0.5, 0, 0, 0.5), and a second coat raises red and alpha to 0.75. x and y must lie inside
// the picture, which the loops of ForEachNear ensure.
void TerrainPainter::Blend(int x, int y, Color c, float coverage) {
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  Color& d = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  d = Color(c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a), a + d.a * (1 - a));
}

template <class Pixel>
void TerrainPainter::ForEachNear(const Distance& shape, float reach, Pixel&& pixel) {
  // Distances change by at most one pixel per pixel, so a block whose centre
  // lies farther out than its half diagonal plus the reach has nothing to
  // paint: small shapes on large pictures cost little.
  constexpr int kBlock = 8;
  // 0.7072 is half the square root of 2, rounded up, so a block of 8 has a half diagonal of about
  // 5.66. The extra pixel leaves room for the soft edge, which reaches half a pixel outside the
  // shape even when reach is 0.
  const float skip = kBlock * 0.7072f + reach + 1;
  for (int by = 0; by < height_; by += kBlock) {
    for (int bx = 0; bx < width_; bx += kBlock) {
      // Blocks at the right and upper edges may be cut short, so the middle is taken between their
      // real ends: on a picture 20 wide the last block runs from 16 to 20 with its centre at 18.
      const Vec2 centre(std::min(bx + kBlock, width_) / 2.0f + bx / 2.0f, std::min(by + kBlock, height_) / 2.0f + by / 2.0f);
      if (shape(centre) > skip) continue;
      for (int y = by; y < std::min(by + kBlock, height_); ++y) {
        for (int x = bx; x < std::min(bx + kBlock, width_); ++x) {
          const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
          pixel(x, y, p, shape(p));
        }
      }
    }
  }
}

void TerrainPainter::Fill(const Distance& shape, const Paint& fill, float outline, Color outlineColor) {
  ForEachNear(shape, 0, [&](int x, int y, Vec2 p, float d) {
    // Coverage falls from 1 at half a pixel inside the edge to 0 at half a pixel outside, so a
    // pixel centred on the edge gets half.
    const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
    if (coverage <= 0) return;
    Color c = fill(p);
    // The outline is taken from the inside of the shape and does not make it larger. With an
    // outline of 4, a pixel 2 deep has the outline's colour, one 4 deep is an even mix and one 4.5
    // deep is all fill.
    if (outline > 0) c = Color::Lerp(outlineColor, c, std::clamp(-d - outline + 0.5f, 0.0f, 1.0f));
    Blend(x, y, c, coverage);
  });
}

void TerrainPainter::Fill(const Distance& shape, Color fill, float outline, Color outlineColor) {
  Fill(shape, [fill](Vec2) { return fill; }, outline, outlineColor);
}

void TerrainPainter::Shadow(const Distance& shape, float softness, Color color) {
  // Keeps the division below away from zero; a softness of 0 still gives an edge one pixel wide.
  softness = std::max(softness, 0.5f);
  // The softness is passed as the reach, or blocks just outside the shape would be skipped and the
  // fade cut off in steps.
  ForEachNear(shape, softness, [&](int x, int y, Vec2, float d) {
    const float t = std::clamp((d + softness) / (2 * softness), 0.0f, 1.0f);
    // Full colour at softness pixels inside, half on the edge, nothing at softness pixels outside.
    // With a softness of 6, a pixel 3 outside has t = 0.75 and gets about 0.16.
    Blend(x, y, color, 1 - t * t * (3 - 2 * t));
  });
}

engine::Image TerrainPainter::Take() const {
  engine::Image image(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Color& c = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
      // Row 0 of the buffer is the bottom one and goes to the image's last row.
      std::uint8_t* p = image.Pixel(x, height_ - 1 - y);
      const float a = c.a;
      // Dividing by alpha undoes the premultiplying, so a stored (0.5, 0, 0, 0.5) comes out as
      // full red at half alpha. Empty pixels are written as 0 instead of dividing by zero.
      p[0] = Byte(a > 0 ? c.r / a : 0);
      p[1] = Byte(a > 0 ? c.g / a : 0);
      p[2] = Byte(a > 0 ? c.b / a : 0);
      p[3] = Byte(a);
    }
  }
  return image;
}

float TerrainPainter::Box(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  // A radius beyond the smaller half size would turn the inner box inside out, so it is cut to
  // that and gives round ends.
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  const Vec2 q = glm::abs(p - centre) - (half - Vec2(radius));
  // The first term counts outside the inner box, the second inside it. For half (10, 5) and radius
  // 2, a point 13 to the right has q = (5, -3) and gives 5 - 2 = 3, while the centre gives -3 - 2
  // = -5, the depth to the nearest side.
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float TerrainPainter::Circle(Vec2 p, Vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float TerrainPainter::Ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
  // Scaled to the smaller radius: close enough for soft edges of one pixel.
  const Vec2 q = (p - centre) / radii;
  // Outside, this may give less than the true distance but not more, as ForEachNear requires. With
  // radii (20, 10) a point 40 to the right gives 10, though the gap is 20. Both radii must be
  // above zero.
  return (glm::length(q) - 1) * std::min(radii.x, radii.y);
}

float TerrainPainter::Polygon(Vec2 p, const std::vector<Vec2>& points) { return engine::Shapes::PolygonDistance(p, points); }

float TerrainPainter::Capsule(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  return engine::Shapes::SegmentDistance(p, a, b) - halfWidth;
}

TerrainPainter::Paint TerrainPainter::Vertical(Color bottom, Color top, float y0, float y1) {
  // Points beyond y0 and y1 keep the end colours. The lower limit on the height avoids dividing by
  // zero, so equal ends give a sharp change at y0.
  return [=](Vec2 p) { return Color::Lerp(bottom, top, std::clamp((p.y - y0) / std::max(y1 - y0, 1e-3f), 0.0f, 1.0f)); };
}

TerrainPainter::Paint TerrainPainter::Horizontal(Color left, Color right, float x0, float x1) {
  return [=](Vec2 p) { return Color::Lerp(left, right, std::clamp((p.x - x0) / std::max(x1 - x0, 1e-3f), 0.0f, 1.0f)); };
}

engine::Image RoundedTile(const TileStyle& s) {
  TerrainPainter painter(s.width, s.height);
  const Vec2 half(static_cast<float>(s.width) / 2, static_cast<float>(s.height) / 2);
  // half serves as centre and half size at once, so the tile fills the picture to its edges.
  const auto tile = [&](Vec2 p) { return TerrainPainter::Box(p, half, half, s.radius); };
  painter.Fill(tile, TerrainPainter::Vertical(s.bottom, s.top, 0, static_cast<float>(s.height)), s.outlineWidth, s.outline);
  if (s.gloss > 0) {
    // A thin light line just inside the upper edge catches the light.
    const float inset = s.outlineWidth + 2;
    const float y = static_cast<float>(s.height) - inset - 1.5f;
    // Pulls the line's ends in past the rounded corners. With the default style inset is 6, y is
    // 56.5 and r is 6, so the stroke runs from x 12 to 52 and its upper side lies at 58, 6 pixels
    // below the top.
    const float r = std::max(s.radius - inset, 2.0f);
    painter.Fill([&](Vec2 p) { return TerrainPainter::Capsule(p, {inset + r, y}, {s.width - inset - r, y}, 1.5f); },
                 Color(1, 1, 1, s.gloss));
  }
  return painter.Take();
}

Color Shade(Color c, float t) {
  // White and black take over the alpha of c, so the mix changes only the brightness. A channel of
  // 0.4 becomes 0.7 for t = 0.5 and 0.2 for t = -0.5; t is meant to stay within -1..1.
  const Color to = t >= 0 ? Color(1, 1, 1, c.a) : Color(0, 0, 0, c.a);
  return Color::Lerp(c, to, std::abs(t));
}

std::shared_ptr<engine::Sprite> RegisterItemSprite(const std::string& name, engine::Image image, float pixelsPerUnit,
                                                   Vec2 pivot, engine::Vec4 border) {
  auto sprite = engine::Sprite::Create(engine::Texture::FromImage(std::move(image)), {}, pivot, pixelsPerUnit, border);
  engine::Sprites::Register(name, sprite);
  return sprite;
}

}  // namespace game
