#pragma once

#include <memory>
#include <vector>

#include "engine/render/strip_renderer.h"

namespace engine {

/// A strip behind a moving object: its position is recorded every
/// LateUpdate when it moved at least `minVertexDistance`, and each point
/// lives `time` seconds (game time, or real time when unscaled). Width and
/// colour run over the length, 0 at the object and 1 at the oldest point.
class TrailRenderer : public StripRenderer {
 public:
  TrailRenderer() : StripRenderer(LinearCurve(0.2f, 0.0f)) {}

  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float distance) { minVertexDistance_ = distance; }
  bool useUnscaledTime() const { return unscaledTime_; }
  void SetUseUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }
  /// Forgets every recorded point.
  void Clear() { points_.clear(); }
  int pointCount() const { return static_cast<int>(points_.size()); }

  Rect worldBounds() const override;
  void Submit(DrawBatcher& batcher) override;

 protected:
  void LateUpdate() override;

 private:
  struct Point {
    Vec2 position;
    double birth;
  };
  double Now() const;
  std::vector<Vec2> Strip() const;
  std::vector<Point> points_;
  float time_ = 0.5f;
  float minVertexDistance_ = 0.05f;
  bool unscaledTime_ = false;
};

}  // namespace engine
