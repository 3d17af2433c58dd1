#pragma once

#include <functional>

#include "engine/codec/image.h"
#include "engine/core/math_types.h"

namespace game {

/// What the run's painted pictures (the blob, the paint, the hills, the
/// boost icons) share: shapes as signed distances in pixels, their soft
/// one-pixel edge, laying one colour over another, and turning a shade into
/// an image whose clear pixels carry their neighbours' colour.
class ShapeShading {
 public:
  static float Circle(engine::Vec2 p, engine::Vec2 centre, float radius);
  /// The union of two shapes with a round seam `k` wide.
  static float SmoothUnion(float a, float b, float k);
  /// How much of a pixel a shape covers, from its distance in pixels.
  static float Coverage(float distancePixels);
  /// `above` laid over `below` (straight colours).
  static engine::Color Over(engine::Color below, engine::Color above);

  /// A width x height picture; `shade` gets each pixel's column and row
  /// (row 0 on top) and returns its straight colour. Clear pixels beside
  /// painted ones take the painted colour (see BleedIntoClear).
  static engine::Image Paint(int width, int height, const std::function<engine::Color(int x, int y)>& shade);
  /// Gives the fully clear pixels within `reach` pixels of painted ones the
  /// painted colour, keeping them clear: filtering then blends an edge with
  /// its own colour, not with the black of empty pixels.
  static void BleedIntoClear(engine::Image& image, int reach = 3);
};

}  // namespace game
