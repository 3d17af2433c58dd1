/*
 * Keeps an off-screen draw target: a colour texture, a depth-stencil buffer and the framebuffer
 * that ties them together. Creating or resizing one makes no GL calls; it records the size and
 * leaves framebufferDirty_ raised, and the next Framebuffer() or Id() call allocates the storage.
 * That next call therefore needs a current GL context.
 */
#include "engine/render/render_texture.h"

#include <GLES3/gl3.h>

#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("RenderTexture: refused size ", width, "x", height);
    return nullptr;
  }
  auto target = std::shared_ptr<RenderTexture>(new RenderTexture());
  target->width_ = width;
  target->height_ = height;
  return target;
}

// The GL names are deleted only while the render system exists and has GL, so a target may be
// destroyed after either is gone.
RenderTexture::~RenderTexture() {
  if (RenderSystem::Get() && RenderSystem::Get()->hasGl()) {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
  }
}

void RenderTexture::Resize(int width, int height) {
  if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
  width_ = width;
  height_ = height;
  framebufferDirty_ = true;
}

unsigned RenderTexture::Framebuffer() {
  if (!framebufferDirty_) return framebuffer_;
  // Cleared before the work, so an incomplete framebuffer is logged once per size change and not
  // on each call.
  framebufferDirty_ = false;
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  if (!id_) glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  samplerDirty_ = true;
  // The qualified call goes straight to the base class; a virtual Id() would come back into
  // Framebuffer().
  Texture::Id();
  if (!depthStencil_) glGenRenderbuffers(1, &depthStencil_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("RenderTexture ", width_, "x", height_, " is not complete");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  return framebuffer_;
}

unsigned RenderTexture::Id() {
  Framebuffer();
  return Texture::Id();
}

}  // namespace engine
