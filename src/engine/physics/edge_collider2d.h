#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

/// An open chain of two-sided segments through its points.
class EdgeCollider2D final : public Collider2D {
 public:
  using ComponentClassOwner = EdgeCollider2D;
  static constexpr ComponentClass kComponentClass{&Collider2D::kComponentClass};

  /// In the object's local space (default (-0.5, 0) to (0.5, 0)).
  const std::vector<Vec2>& points() const { return points_; }
  /// Fewer than two points: no shape.
  void SetPoints(std::vector<Vec2> points);

 protected:
  void BuildShape(ShapeBuilder& builder) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
