#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game::menu_shapes {

/// A signed distance in design units (a 100-unit square, y up): negative
/// inside. Every menu picture is made of these.
using Shape = std::function<float(engine::Vec2)>;

Shape Circle(engine::Vec2 c, float r);
/// Close enough to a true distance for shapes this round.
Shape Ellipse(engine::Vec2 c, engine::Vec2 radii);
Shape Box(engine::Vec2 c, engine::Vec2 half, float radius);
Shape Capsule(engine::Vec2 a, engine::Vec2 b, float thickness);
Shape Polygon(std::vector<engine::Vec2> points, float rounding = 0);
Shape Ring(engine::Vec2 c, float r, float thickness);
Shape Union(std::vector<Shape> shapes);
/// A union that melts the two shapes together over `k` units.
Shape Melt(Shape a, Shape b, float k);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Grow(Shape a, float by);
Shape Moved(Shape a, engine::Vec2 by);
/// Turned by `radians` round `c`.
Shape Rotated(Shape a, engine::Vec2 c, float radians);
/// Everything above (or below) a height.
Shape Above(float y);
Shape Below(float y);

/// The symbols the menus show, one shape each, whether drawn in their
/// colours (MenuIcons) or in white (MenuPictograms).
Shape CloudSymbol();
Shape CloseSymbol();
Shape BackSymbol();
Shape ResetSymbol();
Shape HeartSymbol(engine::Vec2 c, float size);
Shape StarSymbol(engine::Vec2 c, float r);
Shape VideoScreen();
Shape VideoPlay();
Shape LockShackle();
Shape LockBody();
Shape LockHole();
Shape GiftBody();
Shape GiftLid();
Shape GiftBow();
/// The helix's two strands (back, front) and its rungs.
Shape DnaBack();
Shape DnaFront();
Shape DnaRungs();
/// A jelly drop: round below, a little pointed on top (the blob's body and
/// the liquids).
Shape DropShape();

/// Straight-alpha layers painted over one another on a square of `pixels`,
/// then kept as a sprite. Blocks of pixels far from a shape's edge are
/// filled (or skipped) from one look at their centre, which keeps the
/// drawing quick in unoptimized builds too.
class Painter {
 public:
  explicit Painter(int pixels);

  /// `color` inside the shape, with a one-pixel soft edge.
  void Fill(const Shape& shape, engine::Color color);
  /// `color` fading from full inside to nothing at the edge over `falloff`
  /// units.
  void Fade(const Shape& shape, engine::Color color, float falloff);
  /// The shape with a darker rim of `outline` units.
  void Outlined(const Shape& shape, engine::Color fill, float outline = 3.2f);
  /// A light gloss over the part of the shape inside the ellipse.
  void Gloss(const Shape& shape, engine::Vec2 centre, engine::Vec2 radii, float alpha = 0.34f);
  /// A soft shadow under the shape, faded over `blur` units.
  void Shadow(const Shape& shape, float drop = 4.5f, float blur = 5, float alpha = 0.26f);

  /// Registers the picture as a sprite under `name` and returns it.
  std::shared_ptr<engine::Sprite> Register(const std::string& name) const;

 private:
  float Coverage(float d) const;
  template <class ColorAt>
  void Layer(const Shape& shape, float reach, ColorAt&& colorAt);
  void Over(int x, int y, engine::Color src);

  int pixels_;
  float unitsPerPixel_;
  std::vector<engine::Color> colors_;
};

}  // namespace game::menu_shapes
