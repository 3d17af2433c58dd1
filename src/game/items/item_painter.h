#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/codec/image.h"
#include "engine/core/math_types.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

/// Paints the level items' pictures at start-up: shapes given by their
/// signed distance (in pixels, negative inside; x right and y up from the
/// lower-left corner) are laid one over the other, back to front, with a
/// one-pixel soft edge, so every curve is anti-aliased at any size. A shape
/// may carry the box it lies in; the painter also skips the blocks of the
/// picture a shape cannot reach, so a distance must not overstate how far a
/// point lies outside (exact distances and their min and max are fine).
class ItemPainter {
 public:
  /// The resolution of pictures sized in world units (the springs', the
  /// hazards'): a little above what a phone shows of a level, so they are
  /// never enlarged much nor shrunk a lot.
  static constexpr float kPixelsPerUnit = 64;
  /// The outline of the items' shapes, in pixels: about three reference
  /// pixels at the zoom of a run.
  static constexpr float kOutline = 3.5f;
  /// Highlights are white laid thinly over a shape.
  static constexpr engine::Color kShine{1, 1, 1, 1};

  using Distance = std::function<float(engine::Vec2)>;
  /// The colour of a shape at a point (same coordinates as the distance).
  using Paint = std::function<engine::Color(engine::Vec2)>;

  /// A distance and the box the shape lies in (the whole plane unless told).
  struct Shape {
    Distance distance;
    engine::Rect bounds = Everywhere();

    Shape() = default;
    Shape(Distance d, engine::Rect box) : distance(std::move(d)), bounds(box) {}
    template <class F>
      requires std::invocable<const F&, engine::Vec2> && (!std::same_as<std::remove_cvref_t<F>, Shape>)
    Shape(F f) : distance(std::move(f)) {}  // NOLINT: any distance is a shape
    float operator()(engine::Vec2 p) const { return distance(p); }
    static engine::Rect Everywhere();
  };

  /// The sprite registered under `name`; the first call has `paint` make and
  /// register it (with the running engine's sprite registry). Asked for every
  /// picture of every item a level builds: the name is only looked up.
  template <class Paint>
    requires std::invocable<Paint&>
  static std::shared_ptr<engine::Sprite> Once(std::string_view name, Paint&& paint) {
    if (auto made = Registered(name)) return made;
    return paint();
  }

  /// A transparent picture of `width` by `height` pixels.
  explicit ItemPainter(int width, int height);
  /// A transparent picture of the size in world units, at kPixelsPerUnit.
  explicit ItemPainter(engine::Vec2 worldSize);

  int width() const { return width_; }
  int height() const { return height_; }
  /// World units to pixels at kPixelsPerUnit.
  static float Px(float units) { return units * kPixelsPerUnit; }

  /// Lays the shape over what is painted; with `outline` its outermost
  /// pixels take `line` instead of the fill.
  void Fill(const Shape& shape, const Paint& paint, float outline = 0, engine::Color line = {});
  void Fill(const Shape& shape, engine::Color fill, float outline = 0, engine::Color line = {});
  /// A soft shadow of the shape, fading out over `softness` pixels either side of its edge.
  void Shadow(const Shape& shape, engine::Color color, float softness);
  /// A glow (or a drop shadow): full inside, fading out over `softness` pixels outside.
  void Glow(const Shape& shape, float softness, engine::Color color);
  /// Cuts the shape out of what is painted.
  void Erase(const Shape& shape);

  /// The picture so far (rows from the top, straight alpha). The colour of
  /// painted pixels spreads into the transparent ones next to them, so
  /// filtering never pulls a dark fringe out of empty pixels.
  engine::Image Take() const;
  /// Registers the picture at `pixelsPerUnit` under `name` (pivot 0..1,
  /// border in pixels for sliced or tiled drawing) and returns it.
  std::shared_ptr<engine::Sprite> Register(const std::string& name, engine::Vec2 pivot = engine::Vec2(0.5f),
                                           engine::Vec4 border = engine::Vec4(0),
                                           float pixelsPerUnit = kPixelsPerUnit) const;

  // Shapes, in pixels.
  static Shape Box(engine::Vec2 centre, engine::Vec2 half, float radius);
  static Shape Circle(engine::Vec2 centre, float radius);
  static Shape Ellipse(engine::Vec2 centre, engine::Vec2 radii);
  /// A line from a to b, `radius` thick on each side, with round ends.
  static Shape Capsule(engine::Vec2 a, engine::Vec2 b, float radius);
  /// A closed outline (any winding, concave allowed).
  static Shape Polygon(std::vector<engine::Vec2> points);
  /// A round stroke along the points.
  static Shape Stroke(std::vector<engine::Vec2> points, float radius);
  /// Everything below (or, with `above`, above) the row y: for cutting shapes.
  static Shape HalfPlane(float y, bool above = false);
  static Shape Union(Shape a, Shape b);
  static Shape Intersect(Shape a, Shape b);
  static Shape Subtract(Shape from, Shape cut);
  static Shape Grow(Shape shape, float by);
  static Shape Moved(Shape shape, engine::Vec2 by);

  // The same shapes as distances at a point, for shapes written out as lambdas.
  static float Box(engine::Vec2 p, engine::Vec2 centre, engine::Vec2 half, float radius = 0);
  static float Circle(engine::Vec2 p, engine::Vec2 centre, float radius);
  static float Ellipse(engine::Vec2 p, engine::Vec2 centre, engine::Vec2 radii);
  static float Polygon(engine::Vec2 p, const std::vector<engine::Vec2>& points);
  static float Capsule(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, float halfWidth);

  /// From `bottom` at y0 to `top` at y1 (pixels; either order).
  static Paint Vertical(engine::Color bottom, engine::Color top, float y0, float y1);
  /// From `left` at x0 to `right` at x1 (pixels; either order).
  static Paint Horizontal(engine::Color left, engine::Color right, float x0, float x1);

 private:
  static std::shared_ptr<engine::Sprite> Registered(std::string_view name);
  void Blend(int x, int y, engine::Color c, float coverage);
  /// Calls pixel(x, y, point, distance) for every pixel within `reach`
  /// pixels outside the shape (and every pixel inside it).
  template <class Pixel>
  void ForEachNear(const Shape& shape, float reach, Pixel&& pixel);

  int width_;
  int height_;
  std::vector<engine::Vec4> pixels_;  // straight colour, rows from the bottom
};

/// A darker shade of a colour for its outline (alpha kept).
engine::Color Darker(engine::Color c, float amount = 0.45f);
/// A lighter shade of a colour for its highlight (alpha kept).
engine::Color Lighter(engine::Color c, float amount = 0.35f);
/// A lighter (t > 0, toward white) or darker (t < 0, toward black) shade.
engine::Color Shade(engine::Color c, float t);

/// A block of the level: a rounded tile with a darker outline, lighter at the
/// top than at the bottom, with a gloss line under its upper edge.
struct TileStyle {
  int width = 64;
  int height = 64;
  float radius = 12;
  engine::Color top = engine::Color::FromHex(0xDDDDDD);
  engine::Color bottom = engine::Color::FromHex(0xAAAAAA);
  engine::Color outline = engine::Color::FromHex(0x555555);
  float outlineWidth = 4;
  /// Opacity of the gloss line (0: none).
  float gloss = 0.35f;
};
engine::Image RoundedTile(const TileStyle& style);

/// Registers a painted picture as a sprite: `pixelsPerUnit`, the pivot
/// (0..1 of the picture) and the unscaled border in pixels (left, bottom,
/// right, top). Returns the sprite.
std::shared_ptr<engine::Sprite> RegisterItemSprite(const std::string& name, engine::Image image, float pixelsPerUnit,
                                                   engine::Vec2 pivot = engine::Vec2(0.5f),
                                                   engine::Vec4 border = engine::Vec4(0));

}  // namespace game
