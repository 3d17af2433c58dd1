#pragma once

#include <vector>

#include "engine/codec/image.h"
#include "engine/core/math_types.h"

namespace engine {

/// Pictures drawn from shapes, with anti-aliased edges: white (or the given
/// colours) on transparent, so that a renderer's tint colours them.
/// `RegisterBuiltIn` makes the standard set at start-up:
///   "shapes/square" (64 px), "shapes/rounded" (64 px, radius 16, border 16),
///   "shapes/circle" (128 px), "shapes/ring" (128 px, 12 px thick),
///   "shapes/triangle" (128 px, point up), "shapes/star" (128 px, 5 points),
///   "shapes/gradient-h" (left transparent to right white),
///   "shapes/gradient-v" (bottom transparent to top white),
///   "ui/rounded-panel" (64 px, radius 16, 3 px darker outline, border 20),
///   "ui/rounded-outline" (the outline alone), "ui/white" (4 px, border 1).
/// All at 100 pixels per unit, pivot in the centre.
class Shapes {
 public:
  static Image Rectangle(int width, int height, Color fill = Color());
  /// `outline` pixels along the edge drawn in `outlineColor` (0: none).
  static Image RoundedRectangle(int width, int height, float radius, Color fill = Color(), float outline = 0,
                                Color outlineColor = Color());
  static Image Circle(int diameter, Color fill = Color());
  static Image Ring(int diameter, float thickness, Color fill = Color());
  /// An isosceles triangle with its point up.
  static Image Triangle(int width, int height, Color fill = Color());
  static Image Star(int diameter, int points = 5, float innerRatio = 0.45f, Color fill = Color());
  /// From `from` to `to`, left to right (or bottom to top when vertical).
  static Image Gradient(int width, int height, Color from, Color to, bool vertical = false);

  /// Distance in pixels from p to the segment a-b.
  static float SegmentDistance(Vec2 p, Vec2 a, Vec2 b);
  /// Signed distance to a closed outline of any winding (negative inside).
  static float PolygonDistance(Vec2 p, const std::vector<Vec2>& points);

  /// Registers the standard set with Sprites (called by the render system).
  static void RegisterBuiltIn();
};

}  // namespace engine
