#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

/// One or more closed outlines (paths), concave ones included: each path is
/// split into convex pieces when it is set. A path that crosses itself is
/// logged and left out.
class PolygonCollider2D final : public Collider2D {
 public:
  using ComponentClassOwner = PolygonCollider2D;
  static constexpr ComponentClass kComponentClass{&Collider2D::kComponentClass};

  int pathCount() const { return static_cast<int>(paths_.size()); }
  /// Grows or shrinks the list of paths; new paths are empty.
  void SetPathCount(int count);
  /// The points of path `index`, in the object's local space.
  const std::vector<Vec2>& GetPath(int index) const;
  /// Sets path `index` (growing the list when needed) and rebuilds.
  void SetPath(int index, std::vector<Vec2> points);
  /// Path 0.
  const std::vector<Vec2>& points() const { return GetPath(0); }
  void SetPoints(std::vector<Vec2> points) { SetPath(0, std::move(points)); }

 protected:
  void BuildShape(ShapeBuilder& builder) const override;

 private:
  std::vector<std::vector<Vec2>> paths_;
  std::vector<std::vector<std::vector<Vec2>>> pieces_;  // convex pieces of each path
};

}  // namespace engine
