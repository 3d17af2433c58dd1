#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace engine {

/// A texture that cameras and full-screen passes draw into, with its own
/// 8-bit stencil. Its colour is a Texture that sprites, materials and the
/// UI's RawImage can show. The GL objects are made on first use.
class RenderTexture : public Texture {
 public:
  /// Null, with a log line, for a zero or negative size.
  static std::shared_ptr<RenderTexture> Create(int width, int height);
  ~RenderTexture() override;
  /// The colour texture's GL name (the framebuffer is made first).
  unsigned Id() override;

  /// Changes the size (the contents are lost). Ignored for a zero or negative size.
  void Resize(int width, int height);
  /// The GL framebuffer, made if needed (the bound framebuffer is kept).
  /// Only with a GL context.
  unsigned Framebuffer();

 private:
  RenderTexture() = default;
  unsigned framebuffer_ = 0;
  unsigned depthStencil_ = 0;
  bool framebufferDirty_ = true;
};

}  // namespace engine
