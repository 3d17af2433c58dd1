#pragma once

#include "engine/physics/collider2d.h"

namespace engine {

/// A circle centred on the offset; a non-uniform scale uses its larger axis.
class CircleCollider2D final : public Collider2D {
 public:
  using ComponentClassOwner = CircleCollider2D;
  static constexpr ComponentClass kComponentClass{&Collider2D::kComponentClass};

  /// In the object's local units (default 0.5).
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void BuildShape(ShapeBuilder& builder) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
