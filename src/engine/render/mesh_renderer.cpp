/*
 * Turns a mesh into world-space vertices on the CPU and hands them to the batcher with the mesh's
 * own indices. Submit validates the mesh each time it draws.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"

namespace engine {
Mesh& MeshRenderer::EditMesh() {
  if (!mesh_) mesh_ = std::make_shared<Mesh>();
  return *mesh_;
}

Rect MeshRenderer::worldBounds() const {
  if (!mesh_ || mesh_->vertices.empty()) return {};
  return LocalToWorldBounds(mesh_->bounds());
}

void MeshRenderer::Submit(DrawBatcher& batcher) {
  if (!mesh_ || mesh_->triangles.empty() || !mesh_->IsValid()) return;
  const Mat4& m = transform().localToWorldMatrix();
  const Mesh& mesh = *mesh_;
  // Reuses one buffer between frames, so a mesh of steady size needs no new allocation.
  scratch_.resize(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    Color c = i < mesh.colors.size() ? mesh.colors[i] * color_ : color_;
    Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
    scratch_[i] = {Vec2(m * Vec4(mesh.vertices[i], 0, 1)), uv, c};
  }
  batcher.Add(MakeDrawState(texture_.get()), scratch_, mesh.triangles);
}

}  // namespace engine
