/*
 * Keeps the chain's points and hands each neighbouring pair to the builder, so three points give
 * two edges.
 */
#include "engine/physics/edge_collider2d.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  Rebuild();
}

void EdgeCollider2D::BuildShape(ShapeBuilder& builder) const {
  for (std::size_t i = 1; i < points_.size(); ++i) builder.AddEdge(points_[i - 1], points_[i]);
}

}  // namespace engine
