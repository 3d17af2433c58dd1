/*
 * Computes a mesh's local bounding box and checks that its triangle list can be drawn.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace engine {

Rect Mesh::bounds() const {
  if (vertices.empty()) return {};
  Vec2 lo = vertices.front(), hi = vertices.front();
  for (Vec2 v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Mesh::IsValid() const {
  if (triangles.size() % 3 != 0) return false;
  // An empty triangle list passes, since all_of holds for an empty range.
  return std::all_of(triangles.begin(), triangles.end(), [&](std::uint32_t i) { return i < vertices.size(); });
}

}  // namespace engine
