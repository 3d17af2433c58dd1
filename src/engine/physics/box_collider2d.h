#pragma once

#include "engine/physics/collider2d.h"

namespace engine {

/// A rectangle centred on the offset.
class BoxCollider2D final : public Collider2D {
 public:
  using ComponentClassOwner = BoxCollider2D;
  static constexpr ComponentClass kComponentClass{&Collider2D::kComponentClass};

  /// Width and height in the object's local units (default 1 x 1).
  Vec2 size() const { return size_; }
  /// Rebuilds the shape; contacts that survive carry on as stays.
  void SetSize(Vec2 size);

 protected:
  void BuildShape(ShapeBuilder& builder) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace engine
