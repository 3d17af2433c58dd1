#pragma once

#include <memory>
#include <vector>

#include "engine/render/strip_renderer.h"

namespace engine {

/// A strip through points, with width and colour over its length (0 at the
/// first point, 1 at the last). Fewer than two points, or a width of zero
/// or less everywhere, draws nothing.
class LineRenderer : public StripRenderer {
 public:
  LineRenderer() : StripRenderer(LinearCurve(0.1f)) {}

  const std::vector<Vec3>& positions() const { return positions_; }
  void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
  void SetPosition(int index, Vec3 position);
  int positionCount() const { return static_cast<int>(positions_.size()); }
  /// True: points are world positions; false: local to the transform.
  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
  /// Joins the last point back to the first.
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  Rect worldBounds() const override;
  void Submit(DrawBatcher& batcher) override;

 private:
  std::vector<Vec2> WorldPoints() const;
  std::vector<Vec3> positions_;
  bool useWorldSpace_ = true;
  bool loop_ = false;
};

}  // namespace engine
