#pragma once

#include <string>
#include <utility>

#include "engine/anim/animation_curve.h"
#include "engine/anim/animation_track.h"

namespace engine {

/// A float track that follows an `AnimationCurve` over state time (its wrap
/// modes apply outside the keys).
class CurveTrack final : public PropertyTrack<float> {
 public:
  explicit CurveTrack(std::string path = {}, AnimationCurve curve = {})
      : PropertyTrack<float>(std::move(path)), curve(std::move(curve)) {}

  bool HasValues() const override { return curve.length() > 0; }
  float Evaluate(float seconds) const override { return curve.Evaluate(seconds); }

  AnimationCurve curve;
};

}  // namespace engine
