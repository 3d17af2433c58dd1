/*
 * Supplies a circle about the local origin; setting a different radius rebuilds the fixtures.
 */
#include "engine/physics/circle_collider2d.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  Rebuild();
}

void CircleCollider2D::BuildShape(ShapeBuilder& builder) const { builder.AddCircle(Vec2(0), radius_); }

}  // namespace engine
