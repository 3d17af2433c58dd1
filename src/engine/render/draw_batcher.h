#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/vertex.h"

namespace engine {

class Material;
class MaterialProperties;
class Shader;
class Texture;

/// What a draw needs besides its triangles. Draws with equal states in a row
/// share one draw call.
struct DrawState {
  const Texture* texture = nullptr;                 ///< null: white
  const Material* material = nullptr;               ///< null: the default sprite material
  const MaterialProperties* overrides = nullptr;    ///< a renderer's own values, or null
  StencilState stencil;
};

/// Collects triangles and issues one draw call per run of equal states, in
/// submission order. Owned by the render system; renderers reach it in
/// `Renderer::Submit`. Main thread, while drawing.
class DrawBatcher {
 public:
  DrawBatcher();
  ~DrawBatcher();
  DrawBatcher(const DrawBatcher&) = delete;
  DrawBatcher& operator=(const DrawBatcher&) = delete;

  /// Starts a pass into the bound framebuffer of the given size.
  void BeginPass(const Mat4& viewProjection, int targetWidth, int targetHeight);
  const Mat4& viewProjection() const { return viewProjection_; }
  int targetWidth() const { return targetWidth_; }
  int targetHeight() const { return targetHeight_; }
  /// Changes the projection mid-pass (pending triangles go out first).
  void SetViewProjection(const Mat4& viewProjection, int targetWidth, int targetHeight);

  /// Adds triangles (indices into `vertices`, three per triangle).
  void Add(const DrawState& state, std::span<const Vertex> vertices, std::span<const std::uint32_t> indices);
  /// Adds a quad; fills the four returned corners (counter-clockwise:
  /// lower-left, lower-right, upper-right, upper-left).
  Vertex* AddQuad(const DrawState& state);
  /// Draws everything with this shader instead of the materials' (null: off).
  void SetReplacementShader(Shader* shader);
  /// Issues the pending draw call, if any.
  void Flush();

  /// Screen-pass masks and clipping (see Graphics).
  void PushScissor(Rect pixels);
  void PopScissor();
  void BeginMask(bool showMask);
  void EndMask();
  void PopMask();
  /// Forgets open masks and clip rectangles (start of a pass).
  void ResetMasks();

  int drawCalls() const { return drawCalls_; }
  void ResetDrawCalls() { drawCalls_ = 0; }

 private:
  struct GlStencil {
    bool enabled = false;
    unsigned func = 0;
    int ref = 0;
    unsigned pass = 0;
    bool color = true;
    friend bool operator==(const GlStencil&, const GlStencil&) = default;
  };
  struct Key {
    const Texture* texture = nullptr;
    const Material* material = nullptr;
    const MaterialProperties* overrides = nullptr;
    GlStencil stencil;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct MaskRecord {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<std::pair<Key, std::pair<std::size_t, std::size_t>>> runs;  // key, first index, count
  };

  Key MakeKey(const DrawState& state) const;
  void Begin(const Key& key, std::size_t vertexCount);
  void Issue(const Key& key, std::span<const Vertex> vertices, std::span<const std::uint32_t> indices);
  void ApplyScissor();

  Mat4 viewProjection_{1};
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  Key key_;
  bool hasKey_ = false;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Rect> scissors_;
  std::vector<MaskRecord> masks_;
  int maskDepth_ = 0;      // masks closed and in force
  bool writingMask_ = false;
  bool showMask_ = false;
  int drawCalls_ = 0;
  Shader* replacement_ = nullptr;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
};

}  // namespace engine
