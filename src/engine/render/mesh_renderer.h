#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

/// Draws a mesh through its transform with a texture (null: white) times
/// the vertex colours times `color`. The mesh may be edited at any time
/// (e.g. each frame); an invalid mesh draws nothing.
class MeshRenderer : public Renderer {
 public:
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  /// Makes an empty mesh if there is none.
  Mesh& EditMesh();
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  Rect worldBounds() const override;
  void Submit(DrawBatcher& batcher) override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Texture> texture_;
  Color color_;
  std::vector<Vertex> scratch_;
};

}  // namespace engine
