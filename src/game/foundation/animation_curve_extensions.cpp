/*
 * Approximates curve derivatives numerically and leaves integration to the curve itself.
 * Derivative drives most of the helpers: it samples slopes through GetPointSlopes, pairs each with
 * its time, optionally thins the points with Simplify, then builds a new curve from those left.
 * Sampling covers times from 0 up to but not including 1, whatever the times of the curve's keys;
 * a resolution of 4 samples 0, 0.25, 0.5 and 0.75.
 */
#include "game/foundation/animation_curve_extensions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math_types.h"

namespace game::AnimationCurveExtensions {
namespace {

float DistanceToLine(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  engine::Vec2 d = b - a;
  float length = glm::length(d);
  // Coinciding ends define no line, so the distance to that point is used and the division below
  // never sees zero.
  if (length == 0) return glm::length(p - a);
  return std::abs(d.x * (a.y - p.y) - (a.x - p.x) * d.y) / length;
}

void Simplify(const std::vector<engine::Vec2>& points, std::size_t first, std::size_t last, float tolerance,
              std::vector<bool>& keep) {
  if (last <= first + 1) return;
  float worst = 0;
  std::size_t index = first;
  for (std::size_t i = first + 1; i < last; ++i) {
    float d = DistanceToLine(points[i], points[first], points[last]);
    if (d > worst) {
      worst = d;
      index = i;
    }
  }
  if (worst > tolerance) {
    // The farthest point survives and splits the range; when none exceeds the tolerance,
    // everything between the two ends stays unmarked and is dropped.
    keep[index] = true;
    Simplify(points, first, index, tolerance, keep);
    Simplify(points, index, last, tolerance, keep);
  }
}

}  // namespace

float Differentiate(const engine::AnimationCurve& curve, float x, float xMin, float xMax) {
  constexpr float kStep = 0.000001f;
  float lo = std::max(xMin, x - kStep);
  float hi = std::min(xMax, x + kStep);
  // The interval is empty when x lies well beyond the range or a lone key makes xMin equal xMax;
  // the slope is then 0.
  if (hi <= lo) return 0;
  return (curve.Evaluate(hi) - curve.Evaluate(lo)) / (hi - lo);
}

float Differentiate(const engine::AnimationCurve& curve, float x) {
  if (curve.keys().empty()) return 0;
  return Differentiate(curve, x, curve.keys().front().time, curve.keys().back().time);
}

std::vector<float> GetPointSlopes(const engine::AnimationCurve& curve, int resolution) {
  std::vector<float> slopes;
  for (int i = 0; i < resolution; ++i) slopes.push_back(Differentiate(curve, static_cast<float>(i) / static_cast<float>(resolution)));
  return slopes;
}

engine::AnimationCurve Derivative(const engine::AnimationCurve& curve, int resolution, float smoothing) {
  std::vector<float> slopes = GetPointSlopes(curve, resolution);
  std::vector<engine::Vec2> points;
  for (int i = 0; i < resolution; ++i) {
    points.emplace_back(static_cast<float>(i) / static_cast<float>(resolution), slopes[static_cast<std::size_t>(i)]);
  }
  if (smoothing > 0 && points.size() > 2) {
    std::vector<bool> keep(points.size(), false);
    // Simplify marks only inner points, so without this the curve would lose both ends.
    keep.front() = keep.back() = true;
    Simplify(points, 0, points.size() - 1, smoothing, keep);
    std::vector<engine::Vec2> kept;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (keep[i]) kept.push_back(points[i]);
    }
    points = std::move(kept);
  }
  engine::AnimationCurve result;
  for (engine::Vec2 p : points) result.AddKey(p.x, p.y);
  for (int i = 0; i < result.length(); ++i) result.SmoothTangents(i, 0);
  return result;
}

float Integrate(const engine::AnimationCurve& curve, float xStart, float xEnd, int sliceCount) {
  return curve.Integrate(xStart, xEnd, sliceCount);
}

}  // namespace game::AnimationCurveExtensions
