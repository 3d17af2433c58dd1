/*
 * Gives the shared collider code a rectangle as four corners around the local origin: size 2 x 1
 * spans -1..1 by -0.5..0.5.
 */
#include "engine/physics/box_collider2d.h"

#include <array>

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
  if (size_ == size) return;
  size_ = size;
  Rebuild();
}

void BoxCollider2D::BuildShape(ShapeBuilder& builder) const {
  Vec2 h = size_ * 0.5f;
  const std::array<Vec2, 4> corners{{{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}};
  builder.AddPolygon(corners);
}

}  // namespace engine
