/*
 * Keeps each outline as it was given and, beside it, the convex pieces it splits into. The
 * splitting happens when a path is set, so building the shape only reads stored pieces. Both lists
 * share the path index and must be resized together.
 */
#include "engine/physics/polygon_collider2d.h"

#include <box2d/b2_settings.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/convex_decomposition.h"

namespace engine {

void PolygonCollider2D::SetPathCount(int count) {
  auto size = static_cast<std::size_t>(std::max(0, count));
  paths_.resize(size);
  pieces_.resize(size);
  Rebuild();
}

const std::vector<Vec2>& PolygonCollider2D::GetPath(int index) const {
  // Lives for the whole program, so a bad index can still return a valid reference.
  static const std::vector<Vec2> kNone;
  if (index < 0 || index >= pathCount()) return kNone;
  return paths_[static_cast<std::size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
  if (index < 0) {
    Log::Error("PolygonCollider2D of '", gameObject().name(), "': path index ", index, " is negative");
    return;
  }
  auto i = static_cast<std::size_t>(index);
  if (i >= paths_.size()) {
    paths_.resize(i + 1);
    pieces_.resize(i + 1);
  }
  pieces_[i] = DecomposeConvex(points, b2_maxPolygonVertices);
  // Fewer than three points are accepted silently as an empty path.
  if (pieces_[i].empty() && points.size() >= 3) {
    Log::Warning("PolygonCollider2D of '", gameObject().name(), "': path ", index,
                 " crosses itself or has no area; it is left out");
  }
  paths_[i] = std::move(points);
  Rebuild();
}

void PolygonCollider2D::BuildShape(ShapeBuilder& builder) const {
  for (const auto& path : pieces_) {
    for (const auto& piece : path) builder.AddPolygon(piece);
  }
}

}  // namespace engine
