#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/vertex.h"

namespace engine {
class Texture;
}  // namespace engine

namespace engine::ui {

/// The triangles a graphic draws this frame, positions in its local space
/// (canvas units), grouped by texture (null: plain colour). Rebuilt every frame by the graphic's `PopulateMesh`.
class UiMesh {
 public:
  struct Batch {
    const Texture* texture = nullptr;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
  };

  /// Starts or continues the batch of `texture`.
  Batch& For(const Texture* texture);
  /// An axis-aligned quad from `min` to `max` with texture corners `uvMin`
  /// and `uvMax`. Quads with no area are skipped.
  void AddQuad(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
  /// A convex polygon (fan from its first point).
  void AddPolygon(const Texture* texture, const Vertex* points, int count);
  void Clear() { batches_.clear(); }
  bool empty() const { return batches_.empty(); }
  const std::vector<Batch>& batches() const { return batches_; }
  std::vector<Batch>& batches() { return batches_; }

 private:
  std::vector<Batch> batches_;
};

}  // namespace engine::ui
