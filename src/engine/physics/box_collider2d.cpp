#include "engine/physics/box_collider2d.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
  if (size_ == size) return;
  size_ = size;
  Rebuild();
}

void BoxCollider2D::BuildShape(ShapeBuilder& builder) const {
  Vec2 h = size_ * 0.5f;
  builder.AddPolygon({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
}

}  // namespace engine
