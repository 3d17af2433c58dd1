#pragma once

#include <vector>

#include "engine/anim/animation_curve.h"

namespace game {

/// Derivatives and integrals of animation curves.
namespace AnimationCurveExtensions {

/// The central difference over ±0.000001 around x, each side clamped to
/// [xMin, xMax] (so one-sided at the ends).
float Differentiate(const engine::AnimationCurve& curve, float x, float xMin, float xMax);
/// The same between the times of the curve's first and last key.
float Differentiate(const engine::AnimationCurve& curve, float x);
/// `resolution` slopes at i / resolution for i = 0 .. resolution - 1.
std::vector<float> GetPointSlopes(const engine::AnimationCurve& curve, int resolution);
/// A curve of the slopes, simplified (Ramer-Douglas-Peucker at tolerance
/// `smoothing`) when `smoothing` > 0, with smoothed tangents.
engine::AnimationCurve Derivative(const engine::AnimationCurve& curve, int resolution, float smoothing);
/// The trapezoid rule with `sliceCount` equal slices.
float Integrate(const engine::AnimationCurve& curve, float xStart, float xEnd, int sliceCount);

}  // namespace AnimationCurveExtensions

}  // namespace game
