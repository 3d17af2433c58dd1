/*
 * Collects a graphic's triangles into batches, opening a new batch whenever the texture differs
 * from that of the last one.
 */
#include "engine/ui/ui_mesh.h"

namespace engine::ui {

UiMesh::Batch& UiMesh::For(const Texture* texture) {
  // Looking at the last batch alone keeps the drawing order: textures A, B, A give three batches,
  // not two.
  if (batches_.empty() || batches_.back().texture != texture) {
    batches_.emplace_back();
    batches_.back().texture = texture;
  }
  return batches_.back();
}

void UiMesh::AddQuad(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
  if (max.x <= min.x || max.y <= min.y) return;
  Vertex quad[4] = {
      {min, uvMin, color},
      {Vec2(min.x, max.y), Vec2(uvMin.x, uvMax.y), color},
      {max, uvMax, color},
      {Vec2(max.x, min.y), Vec2(uvMax.x, uvMin.y), color},
  };
  AddPolygon(texture, quad, 4);
}

void UiMesh::AddPolygon(const Texture* texture, const Vertex* points, int count) {
  if (count < 3) return;
  Batch& b = For(texture);
  auto base = static_cast<std::uint32_t>(b.vertices.size());
  b.vertices.insert(b.vertices.end(), points, points + count);
  // Four points become the triangles 0, 1, 2 and 0, 2, 3, offset by the vertices already in the
  // batch.
  for (int i = 1; i + 1 < count; ++i) {
    b.indices.push_back(base);
    b.indices.push_back(base + static_cast<std::uint32_t>(i));
    b.indices.push_back(base + static_cast<std::uint32_t>(i + 1));
  }
}

}  // namespace engine::ui
