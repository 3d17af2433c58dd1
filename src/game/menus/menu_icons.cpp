#include "game/menus/menu_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/codec/image.h"
#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "game/foundation/palette.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

// Icons are designed on a 100-unit square and drawn at this many pixels, a
// little above the largest size they are shown at on a 1080p screen.
constexpr int kPixels = 160;
constexpr float kPi = 3.14159265f;

// A signed distance in design units: negative inside.
using Shape = std::function<float(Vec2)>;

// Written out in floats: the icons are drawn in every build, the unoptimized
// ones too.
float Length(float x, float y) { return std::sqrt(x * x + y * y); }

Shape Circle(Vec2 c, float r) {
  return [=](Vec2 p) { return Length(p.x - c.x, p.y - c.y) - r; };
}

Shape Ellipse(Vec2 c, Vec2 radii) {
  // Close enough to a true distance for shapes this round.
  return [=](Vec2 p) {
    return (Length((p.x - c.x) / radii.x, (p.y - c.y) / radii.y) - 1) * std::min(radii.x, radii.y);
  };
}

Shape Box(Vec2 c, Vec2 half, float radius) {
  return [=](Vec2 p) {
    float qx = std::abs(p.x - c.x) - (half.x - radius), qy = std::abs(p.y - c.y) - (half.y - radius);
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  float abx = b.x - a.x, aby = b.y - a.y, apx = p.x - a.x, apy = p.y - a.y;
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

Shape Capsule(Vec2 a, Vec2 b, float thickness) {
  return [=](Vec2 p) { return SegmentDistance(p, a, b) - thickness / 2; };
}

Shape Polygon(std::vector<Vec2> points, float rounding = 0) {
  return [points = std::move(points), rounding](Vec2 p) {
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      d = NearerSegment(p, points[j], points[i], d);
      const Vec2 &a = points[i], &b = points[j];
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
    float d = 1e9f;
    for (const Shape& s : shapes) d = std::min(d, s(p));
    return d;
  };
}

Shape Intersect(Shape a, Shape b) {
  return [=](Vec2 p) { return std::max(a(p), b(p)); };
}

Shape Subtract(Shape a, Shape b) {
  return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}

Shape Grow(Shape a, float by) {
  return [=](Vec2 p) { return a(p) - by; };
}

Shape Moved(Shape a, Vec2 by) {
  return [=](Vec2 p) { return a(Vec2(p.x - by.x, p.y - by.y)); };
}

/// Everything above (or below) a height.
Shape Above(float y) {
  return [=](Vec2 p) { return y - p.y; };
}
Shape Below(float y) {
  return [=](Vec2 p) { return p.y - y; };
}

// Straight-alpha layers composited over one another. Each layer is a shape
// and the colour at a distance from its edge; blocks of pixels far from the
// edge are filled (or skipped) from one look at their centre, which keeps
// the drawing quick.
class Painter {
 public:
  Painter() : pixels_(static_cast<std::size_t>(kPixels) * kPixels, Color(0, 0, 0, 0)) {}

  /// `color` inside the shape, with a one-pixel soft edge.
  void Fill(const Shape& shape, Color color) {
    Layer(shape, 0, [&](float d) { return color.WithAlpha(color.a * Coverage(d)); });
  }

  /// The shape with a darker rim of `outline` units.
  void Outlined(const Shape& shape, Color fill, float outline = 3.2f) {
    const Color rim = Color::Lerp(fill, Palette::text, 0.42f);
    Layer(shape, 0, [&](float d) {
      Color c = Color::Lerp(rim, fill, Coverage(d + outline));
      return c.WithAlpha(Coverage(d));
    });
  }

  /// A light gloss over the part of the shape inside the ellipse.
  void Gloss(const Shape& shape, Vec2 centre, Vec2 radii, float alpha = 0.34f) {
    Fill(Intersect(shape, Ellipse(centre, radii)), Color(1, 1, 1, alpha));
  }

  /// A soft shadow under the shape, faded over `blur` units.
  void Shadow(const Shape& shape, float drop = 4.5f, float blur = 5, float alpha = 0.26f) {
    Layer(Moved(shape, Vec2(0, -drop)), blur, [&](float d) {
      float t = std::clamp(0.5f - d / blur, 0.0f, 1.0f);
      return Palette::text.WithAlpha(alpha * t * t * (3 - 2 * t));
    });
  }

  std::shared_ptr<engine::Sprite> Register(const std::string& name) const {
    engine::Image image(kPixels, kPixels);
    for (int y = 0; y < kPixels; ++y) {
      for (int x = 0; x < kPixels; ++x) {
        const Color& c = pixels_[static_cast<std::size_t>(y) * kPixels + static_cast<std::size_t>(x)];
        std::uint8_t* out = image.Pixel(x, kPixels - 1 - y);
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

 private:
  static constexpr float kUnitsPerPixel = 100.0f / kPixels;
  static constexpr int kBlock = 8;

  static float Coverage(float d) { return std::clamp(0.5f - d / kUnitsPerPixel, 0.0f, 1.0f); }

  static std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  }

  /// Paints `colorAt(distance)` wherever the shape reaches, `reach` units past
  /// its edge counted.
  template <class ColorAt>
  void Layer(const Shape& shape, float reach, ColorAt&& colorAt) {
    // The distances are close to true ones, so a block whose centre lies this
    // far from the edge lies wholly on one side of it (with room to spare for
    // the rounder approximations).
    const float margin = 1.5f * 0.7072f * kBlock * kUnitsPerPixel + kUnitsPerPixel;
    const Color inside = colorAt(-1e6f);
    for (int by = 0; by < kPixels; by += kBlock) {
      for (int bx = 0; bx < kPixels; bx += kBlock) {
        const float d = shape(Vec2((bx + kBlock * 0.5f) * kUnitsPerPixel, (by + kBlock * 0.5f) * kUnitsPerPixel));
        if (d > margin + reach) continue;
        const bool solid = d < -margin;
        for (int y = by; y < std::min(by + kBlock, kPixels); ++y) {
          for (int x = bx; x < std::min(bx + kBlock, kPixels); ++x) {
            if (solid) {
              Over(x, y, inside);
              continue;
            }
            Over(x, y, colorAt(shape(Vec2((x + 0.5f) * kUnitsPerPixel, (y + 0.5f) * kUnitsPerPixel))));
          }
        }
      }
    }
  }

  void Over(int x, int y, Color src) {
    if (src.a <= 0) return;
    Color& dst = pixels_[static_cast<std::size_t>(y) * kPixels + static_cast<std::size_t>(x)];
    float a = src.a + dst.a * (1 - src.a);
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    dst = Color(mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a);
  }

  std::vector<Color> pixels_;
};

// A round piece of money with an embossed mark in the middle.
void PaintMedal(Painter& p, Color face, Color inner, const Shape& mark, Color markColor) {
  Shape disc = Circle(Vec2(50, 52), 41);
  p.Shadow(disc);
  p.Outlined(disc, face);
  p.Fill(Circle(Vec2(50, 52), 29), Color::Lerp(face, Palette::text, 0.16f));
  p.Fill(Circle(Vec2(50, 52), 26.5f), inner);
  p.Fill(Moved(mark, Vec2(0, -1.5f)), Color::Lerp(face, Palette::text, 0.3f));
  p.Fill(mark, markColor);
  p.Gloss(Grow(disc, -4), Vec2(50, 76), Vec2(30, 17));
}

Shape StarShape(Vec2 c, float r) {
  std::vector<Vec2> corners;
  for (int i = 0; i < 10; ++i) {
    float angle = kPi / 2 + static_cast<float>(i) * kPi / 5;
    float radius = i % 2 == 0 ? r : r * 0.47f;
    corners.emplace_back(c.x + std::cos(angle) * radius, c.y + std::sin(angle) * radius);
  }
  return Polygon(std::move(corners), 1);
}

Shape Heart(Vec2 c, float size) {
  float s = size / 20;
  return Union({Circle(c + Vec2(-8.5f, 5) * s, 9.5f * s), Circle(c + Vec2(8.5f, 5) * s, 9.5f * s),
                Polygon({c + Vec2(-17.6f, 2) * s, c + Vec2(0, -17) * s, c + Vec2(17.6f, 2) * s, c + Vec2(0, 8) * s},
                        0.5f * s)});
}

void PaintCoin(Painter& p) {
  PaintMedal(p, Color::FromHex(0xFFC93C), Color::FromHex(0xFFD45E), StarShape(Vec2(50, 51), 19),
             Color::FromHex(0xFFE79A));
}

void PaintToken(Painter& p) {
  PaintMedal(p, Color::FromHex(0xA77BF5), Color::FromHex(0x9666EE), Heart(Vec2(50, 52), 19),
             Color::FromHex(0xFFF1F6));
}

void PaintDna(Painter& p) {
  // Two strands round an upright axis, with rungs between them.
  constexpr float kTop = 90, kBottom = 12, kWidth = 19, kTurns = 2.2f * kPi / (kTop - kBottom);
  // A wave x = 50 + w sin(k (y - bottom) + phase): its distance taken along
  // the wave's normal, which is near enough for a thick stroke.
  auto strand = [=](float phase) -> Shape {
    return [=](Vec2 q) {
      const float y = std::clamp(q.y, kBottom, kTop);
      const float a = kTurns * (y - kBottom) + phase;
      const float dx = q.x - (50 + kWidth * std::sin(a)), slope = kWidth * kTurns * std::cos(a);
      return Length(dx / std::sqrt(1 + slope * slope), q.y - y) - 4.5f;
    };
  };
  std::vector<Shape> rungs;
  for (int i = 1; i < 9; ++i) {
    float y = kBottom + (kTop - kBottom) * static_cast<float>(i) / 9;
    float x = kWidth * std::sin(kTurns * (y - kBottom));
    if (std::abs(x) > 6) rungs.push_back(Capsule(Vec2(50 - x, y), Vec2(50 + x, y), 4.5f));
  }
  Shape ladder = Union(rungs);
  Shape back = strand(kPi), front = strand(0);
  p.Shadow(Union({ladder, back, front}), 3.5f);
  p.Outlined(ladder, Color::FromHex(0xFFF0C8), 2.4f);
  p.Outlined(back, Color::FromHex(0xF46FA8), 2.6f);
  p.Outlined(front, Color::FromHex(0x45B3F5), 2.6f);
  p.Fill(Intersect(Grow(front, -3.6f), Below(kTop)), Color(1, 1, 1, 0.22f));
}

void PaintVideo(Painter& p) {
  Shape screen = Box(Vec2(50, 50), Vec2(35, 27), 13);
  p.Shadow(screen);
  p.Outlined(screen, Color::FromHex(0x8C6CFB));
  p.Gloss(Grow(screen, -4), Vec2(50, 74), Vec2(36, 16), 0.28f);
  Shape play = Polygon({{42, 36}, {42, 64}, {66, 50}}, 2.5f);
  p.Fill(Moved(play, Vec2(0, -1.5f)), Color::FromHex(0x5A3FC0));
  p.Fill(play, Palette::lightText);
}

void PaintLock(Painter& p) {
  Shape shackle = Union({Intersect(Ring(Vec2(50, 58), 18, 9), Above(56)), Box(Vec2(32, 52), Vec2(4.5f, 6), 1),
                         Box(Vec2(68, 52), Vec2(4.5f, 6), 1)});
  Shape body = Box(Vec2(50, 35), Vec2(30, 22), 8);
  p.Shadow(Union({shackle, body}));
  p.Outlined(shackle, Color::FromHex(0xC3C3D4));
  p.Outlined(body, Color::FromHex(0xFFC93C));
  p.Gloss(Grow(body, -4), Vec2(50, 54), Vec2(30, 12));
  Shape hole = Union({Circle(Vec2(50, 39), 6), Polygon({{46, 37}, {54, 37}, {51.5f, 25}, {48.5f, 25}}, 0.5f)});
  p.Fill(hole, Color::FromHex(0x8A5A10));
}

void PaintRecipe(Painter& p) {
  Shape flask = Polygon({{43, 82}, {57, 82}, {57, 60}, {77, 22}, {23, 22}, {43, 60}}, 4);
  Shape rim = Box(Vec2(50, 85), Vec2(12, 4), 3);
  p.Shadow(Union({flask, rim}));
  p.Outlined(flask, Color::FromHex(0xE9F6FF), 3);
  Shape inside = Grow(flask, -3.4f);
  p.Fill(Intersect(inside, Below(44)), Color::FromHex(0x5CCB4E));
  p.Fill(Intersect(inside, Intersect(Below(44), Above(40))), Color::FromHex(0x8FE07F));
  p.Fill(Circle(Vec2(42, 33), 3.4f), Color(1, 1, 1, 0.75f));
  p.Fill(Circle(Vec2(55, 38), 2.4f), Color(1, 1, 1, 0.75f));
  p.Fill(Intersect(inside, Box(Vec2(45, 60), Vec2(3, 14), 3)), Color(1, 1, 1, 0.55f));
  p.Outlined(rim, Color::FromHex(0xE9F6FF), 2.6f);
}

void PaintGift(Painter& p) {
  Shape body = Box(Vec2(50, 34), Vec2(30, 22), 5);
  Shape lid = Box(Vec2(50, 60), Vec2(35, 9), 5);
  Shape bow = Union({Ellipse(Vec2(39, 77), Vec2(11, 8)), Ellipse(Vec2(61, 77), Vec2(11, 8))});
  p.Shadow(Union({body, lid, bow}));
  const Color red = Color::FromHex(0xF0485A), gold = Color::FromHex(0xFFC93C);
  p.Outlined(bow, gold);
  p.Fill(Grow(Union({Ellipse(Vec2(39, 77), Vec2(4, 3)), Ellipse(Vec2(61, 77), Vec2(4, 3))}), 0),
         Color::Lerp(gold, Palette::text, 0.3f));
  p.Outlined(body, red);
  p.Outlined(lid, Color::FromHex(0xFF6474));
  p.Outlined(Intersect(Box(Vec2(50, 46), Vec2(8, 34), 1), Union({body, lid})), gold, 2.4f);
  p.Outlined(Circle(Vec2(50, 73), 6.5f), gold, 2.4f);
  p.Gloss(Grow(lid, -3), Vec2(50, 68), Vec2(34, 6), 0.3f);
}

void PaintStar(Painter& p) {
  Shape star = StarShape(Vec2(50, 50), 44);
  p.Shadow(star);
  p.Outlined(star, Color::FromHex(0xFFC93C), 3.6f);
  p.Gloss(Grow(star, -4), Vec2(50, 74), Vec2(30, 20), 0.38f);
}

// The settings' symbols: white, for a coloured badge.
void PaintSymbol(Painter& p, const Shape& symbol) {
  p.Shadow(symbol, 2.5f, 3, 0.2f);
  p.Fill(symbol, Palette::lightText);
}

Shape MusicSymbol() {
  return Union({Ellipse(Vec2(34, 28), Vec2(12, 9)), Ellipse(Vec2(68, 36), Vec2(12, 9)), Capsule({44, 30}, {44, 78}, 7),
                Capsule({78, 38}, {78, 86}, 7), Polygon({{41, 70}, {81, 79}, {81, 92}, {41, 83}}, 0.5f)});
}

Shape SoundSymbol() {
  Shape wedge = Polygon({{50, 50}, {104, 100}, {104, 0}});
  return Union({Box(Vec2(27, 50), Vec2(9, 13), 3), Polygon({{32, 37}, {32, 63}, {52, 80}, {52, 20}}, 2),
                Intersect(Ring(Vec2(52, 50), 17, 7), wedge), Intersect(Ring(Vec2(52, 50), 31, 7), wedge)});
}

Shape LanguageSymbol() {
  Shape inside = Circle(Vec2(50, 50), 33);
  return Union({Ring(Vec2(50, 50), 33, 7),
                [](Vec2 q) { return std::abs(Ellipse(Vec2(50, 50), Vec2(14, 33))(q)) - 3.2f; },
                Intersect(Capsule({14, 50}, {86, 50}, 6), inside), Intersect(Capsule({20, 68}, {80, 68}, 5), inside),
                Intersect(Capsule({20, 32}, {80, 32}, 5), inside)});
}

Shape CloudSymbol() {
  return Union({Circle(Vec2(36, 44), 16), Circle(Vec2(56, 55), 21), Circle(Vec2(73, 42), 14),
                Box(Vec2(53, 36), Vec2(31, 10), 10)});
}

Shape ResetSymbol() {
  constexpr float r = 28, gapFrom = 20 * kPi / 180, gapTo = 75 * kPi / 180;
  Vec2 c(50, 48);
  auto at = [&](float angle, float radius) { return c + Vec2(std::cos(angle), std::sin(angle)) * radius; };
  Shape ring = Subtract(Ring(c, r, 9), Polygon({c, at(gapFrom, 70), at(gapTo, 70)}));
  // The arrow head at the end of the stroke, pointing on round the circle.
  Vec2 end = at(gapFrom, r), radial = glm::normalize(end - c), tangent(-radial.y, radial.x);
  Shape head = Polygon({end + radial * 14.0f, end - radial * 14.0f, end + tangent * 17.0f}, 1);
  return Union({ring, head});
}

Shape ShieldSymbol() {
  return Polygon({{50, 88}, {79, 78}, {77, 46}, {50, 14}, {23, 46}, {21, 78}}, 3);
}

Shape CloseSymbol() { return Union({Capsule({31, 31}, {69, 69}, 13), Capsule({31, 69}, {69, 31}, 13)}); }

Shape BackSymbol() {
  return Union({Capsule({30, 50}, {74, 50}, 13), Capsule({30, 50}, {50, 70}, 13), Capsule({30, 50}, {50, 30}, 13)});
}

const char* NameOf(MenuIcons::Icon icon) {
  using I = MenuIcons::Icon;
  switch (icon) {
    case I::Coin: return "icons/coin";
    case I::Token: return "icons/token";
    case I::Dna: return "icons/dna";
    case I::Video: return "icons/video";
    case I::Lock: return "icons/lock";
    case I::Recipe: return "icons/recipe";
    case I::Gift: return "icons/gift";
    case I::Star: return "icons/star";
    case I::Music: return "icons/music";
    case I::Sound: return "icons/sound";
    case I::Language: return "icons/language";
    case I::Cloud: return "icons/cloud";
    case I::Reset: return "icons/reset";
    case I::Shield: return "icons/shield";
    case I::Close: return "icons/close";
    case I::Back: return "icons/back";
  }
  return "icons/unknown";
}

void PaintIcon(Painter& p, MenuIcons::Icon icon) {
  using I = MenuIcons::Icon;
  switch (icon) {
    case I::Coin: return PaintCoin(p);
    case I::Token: return PaintToken(p);
    case I::Dna: return PaintDna(p);
    case I::Video: return PaintVideo(p);
    case I::Lock: return PaintLock(p);
    case I::Recipe: return PaintRecipe(p);
    case I::Gift: return PaintGift(p);
    case I::Star: return PaintStar(p);
    case I::Music: return PaintSymbol(p, MusicSymbol());
    case I::Sound: return PaintSymbol(p, SoundSymbol());
    case I::Language: return PaintSymbol(p, LanguageSymbol());
    case I::Cloud: return PaintSymbol(p, CloudSymbol());
    case I::Reset: return PaintSymbol(p, ResetSymbol());
    case I::Shield: return PaintSymbol(p, ShieldSymbol());
    case I::Close: return PaintSymbol(p, CloseSymbol());
    case I::Back: return PaintSymbol(p, BackSymbol());
  }
}

}  // namespace

std::shared_ptr<engine::Sprite> MenuIcons::Get(Icon icon) {
  const char* name = NameOf(icon);
  if (auto made = engine::Sprites::Find(name)) return made;
  Painter painter;
  PaintIcon(painter, icon);
  return painter.Register(name);
}

std::shared_ptr<engine::Sprite> MenuIcons::Drop(int liquid, Color color) {
  const std::string name = "icons/drop-" + std::to_string(liquid);
  if (auto made = engine::Sprites::Find(name)) return made;
  // A drop: round below, drawn to a point above along the circle's tangents.
  const Vec2 centre(50, 36), tip(50, 92);
  constexpr float r = 32;
  const float d = tip.y - centre.y, touch = centre.y + r * r / d, half = r * std::sqrt(1 - (r / d) * (r / d));
  Shape drop = Union({Circle(centre, r), Polygon({tip, {50 + half, touch}, {50 - half, touch}})});
  Painter p;
  p.Shadow(drop);
  // The white liquid needs its rim from the ink colour to read on cream.
  p.Outlined(drop, color, 3.2f);
  p.Gloss(Grow(drop, -5), Vec2(40, 40), Vec2(9, 15), 0.45f);
  p.Fill(Circle(Vec2(58, 24), 4), Color(1, 1, 1, 0.35f));
  return p.Register(name);
}

}  // namespace game
