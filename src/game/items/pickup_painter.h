#pragma once

#include <functional>
#include <vector>

#include "engine/codec/image.h"
#include "engine/core/math_types.h"

namespace game {

/// Paints the pickups' pictures at start-up from shapes given by their signed
/// distance (in pixels, negative inside; y grows upwards from the bottom row),
/// layer over layer, back to front. Every edge is one pixel soft, so curves
/// stay smooth when the picture is drawn smaller. A shape knows the box it
/// lies in, so a layer touches only the pixels it can cover.
class PickupPainter {
 public:
  struct Shape {
    std::function<float(engine::Vec2)> distance;
    engine::Rect bounds;
    float operator()(engine::Vec2 p) const { return distance(p); }
  };

  PickupPainter(int width, int height);

  void Fill(const Shape& shape, engine::Color color);
  /// Fills with `bottom` at row y0 blending to `top` at row y1.
  void FillVertical(const Shape& shape, engine::Color bottom, engine::Color top, float y0, float y1);
  /// A glow or a shadow: full inside, fading out over `softness` pixels outside.
  void Soft(const Shape& shape, float softness, engine::Color color);

  /// The picture; the painter is empty afterwards.
  engine::Image Take() { return std::move(image_); }

  static Shape Circle(engine::Vec2 centre, float radius);
  static Shape Ellipse(engine::Vec2 centre, engine::Vec2 radii);
  /// A rectangle of half size `half` with corners rounded by `radius`.
  static Shape Box(engine::Vec2 centre, engine::Vec2 half, float radius);
  /// A round-ended stroke from a to b.
  static Shape Capsule(engine::Vec2 a, engine::Vec2 b, float radius);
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

 private:
  template <class ColourAt>
  void Blend(const Shape& shape, float softness, ColourAt colourAt);

  engine::Image image_;
};

}  // namespace game
