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

/// Paints the terrain's pictures (ground, jelly, pipes, platforms, spike
/// obstacles, the level frame) at start-up; the other items use ItemPainter.
/// Shapes are given by signed distance in pixels (negative inside, x right and
/// y up from the lower-left corner) and painted over one another with a
/// one-pixel soft edge, so every curve is anti-aliased at any size. A distance must not overstate how far
/// a point lies outside (exact distances and their min and max are fine):
/// the painter skips the parts of the picture a shape cannot reach.
class TerrainPainter {
 public:
  using Distance = std::function<float(engine::Vec2)>;
  /// The colour of a shape at a point (same coordinates as the distance).
  using Paint = std::function<engine::Color(engine::Vec2)>;

  TerrainPainter(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  /// Paints the shape; with `outline` the outermost pixels of the shape take
  /// `outlineColor` instead of the fill.
  void Fill(const Distance& shape, const Paint& fill, float outline = 0, engine::Color outlineColor = {});
  void Fill(const Distance& shape, engine::Color fill, float outline = 0, engine::Color outlineColor = {});
  /// A soft shadow of the shape, fading out over `softness` pixels either side of its edge.
  void Shadow(const Distance& shape, float softness, engine::Color color);
  /// The picture so far (rows from the top, straight alpha).
  engine::Image Take() const;

  // Distances of the usual shapes.
  static float Box(engine::Vec2 p, engine::Vec2 centre, engine::Vec2 half, float radius = 0);
  static float Circle(engine::Vec2 p, engine::Vec2 centre, float radius);
  static float Ellipse(engine::Vec2 p, engine::Vec2 centre, engine::Vec2 radii);
  /// A closed outline (any winding, concave allowed).
  static float Polygon(engine::Vec2 p, const std::vector<engine::Vec2>& points);
  /// A stroke from a to b, `halfWidth` either side, with round ends.
  static float Capsule(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, float halfWidth);
  /// A colour from `bottom` at y0 to `top` at y1.
  static Paint Vertical(engine::Color bottom, engine::Color top, float y0, float y1);
  /// A colour from `left` at x0 to `right` at x1.
  static Paint Horizontal(engine::Color left, engine::Color right, float x0, float x1);

 private:
  void Blend(int x, int y, engine::Color c, float coverage);
  /// Calls pixel(x, y, point, distance) for every pixel the shape may reach
  /// within `reach` pixels of its edge.
  template <class Pixel>
  void ForEachNear(const Distance& shape, float reach, Pixel&& pixel);

  int width_;
  int height_;
  std::vector<engine::Color> pixels_;  // premultiplied, rows from the bottom
};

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

/// Makes a lighter (t > 0, toward white) or darker (t < 0, toward black) shade.
engine::Color Shade(engine::Color c, float t);

/// Registers a painted picture as a sprite: `pixelsPerUnit`, the pivot
/// (0..1 of the picture) and the unscaled border in pixels (left, bottom,
/// right, top). Returns the sprite.
std::shared_ptr<engine::Sprite> RegisterItemSprite(const std::string& name, engine::Image image, float pixelsPerUnit,
                                                   engine::Vec2 pivot = engine::Vec2(0.5f),
                                                   engine::Vec4 border = engine::Vec4(0));

}  // namespace game
