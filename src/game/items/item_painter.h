#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/codec/image.h"
#include "engine/core/math_types.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

/// Paints the level items' pictures at start-up: shapes given by their
/// signed distance (in pixels, negative inside; y up from the bottom edge)
/// are laid one over the other with a one-pixel soft edge, an optional
/// darker outline and any fill that varies over the picture (gradients,
/// highlights). Pictures are made at kPixelsPerUnit, a little above what a
/// phone shows of a level, so they are never enlarged much nor shrunk a lot.
class ItemPainter {
 public:
  static constexpr float kPixelsPerUnit = 64;
  /// The outline of the items' shapes, in pixels: about three reference
  /// pixels at the zoom of a run.
  static constexpr float kOutline = 3.5f;
  /// Highlights are white laid thinly over a shape.
  static constexpr engine::Color kShine{1, 1, 1, 1};

  using Shape = std::function<float(engine::Vec2)>;
  using Paint = std::function<engine::Color(engine::Vec2)>;

  /// The sprite registered under `name`; the first call has `paint` make and
  /// register it (with the running engine's sprite registry).
  static std::shared_ptr<engine::Sprite> Once(const std::string& name,
                                              const std::function<std::shared_ptr<engine::Sprite>()>& paint);

  /// A transparent picture of the size in world units.
  explicit ItemPainter(engine::Vec2 worldSize);

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  /// World units to pixels.
  static float Px(float units) { return units * kPixelsPerUnit; }

  /// Lays the shape over what is painted, `outline` pixels of its edge in `line`.
  void Fill(const Shape& shape, const Paint& paint, float outline = 0, engine::Color line = {});
  void Fill(const Shape& shape, engine::Color fill, float outline = 0, engine::Color line = {});
  /// A soft shadow: the shape faded out over `softness` pixels.
  void Shadow(const Shape& shape, engine::Color color, float softness);
  /// Cuts the shape out of what is painted.
  void Erase(const Shape& shape);

  /// Registers the picture under `name` (pivot 0..1, border in pixels for
  /// sliced or tiled drawing) and returns it.
  std::shared_ptr<engine::Sprite> Register(const std::string& name, engine::Vec2 pivot = engine::Vec2(0.5f),
                                           engine::Vec4 border = engine::Vec4(0));

  // Shapes, in pixels.
  static Shape Box(engine::Vec2 centre, engine::Vec2 halfSize, float radius);
  static Shape Circle(engine::Vec2 centre, float radius);
  /// A line from a to b, `radius` thick on each side, with round ends.
  static Shape Capsule(engine::Vec2 a, engine::Vec2 b, float radius);
  static Shape Polygon(std::vector<engine::Vec2> points);
  static Shape Union(Shape a, Shape b);
  static Shape Subtract(Shape a, Shape cut);
  static Shape Intersect(Shape a, Shape b);

  /// From `bottom` at y0 to `top` at y1 (pixels).
  static Paint Vertical(engine::Color bottom, engine::Color top, float y0, float y1);

 private:
  void Blend(int x, int y, engine::Color c, float coverage);
  /// Spreads the colour of painted pixels into the transparent ones next to
  /// them, so filtering never pulls a dark fringe out of empty pixels.
  void BleedEdges();

  engine::Image image_;
  std::vector<engine::Vec4> pixels_;  // straight colour, rows from the top
};

/// A darker shade of a colour for its outline (alpha kept).
engine::Color Darker(engine::Color c, float amount = 0.45f);
/// A lighter shade of a colour for its highlight (alpha kept).
engine::Color Lighter(engine::Color c, float amount = 0.35f);

}  // namespace game
