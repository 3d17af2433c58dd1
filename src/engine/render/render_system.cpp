/*
 * Runs the frame: it draws the active cameras in order, reports visibility changes, draws the
 * screen overlay on the window and then takes any requested capture. Each camera culls and sorts
 * the registered renderers, which submit to one shared batcher; canvases and image effects follow.
 * Because the batcher queues geometry, it is flushed before the framebuffer, projection or blend
 * state changes under it. Renderers and cameras are held as plain pointers and must be removed
 * before they are destroyed. Without a window there is no batcher and drawing returns early, while
 * the registries still work.
 */
#include "engine/render/render_system.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/font_library.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/shapes.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {

const char* kDefaultFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, vUv) * vColor;
  // Transparent texels leave the stencil alone, so masks follow the shape.
  if (c.a < 0.004) discard;
  fragColor = c;
}
)";

// Unlike the sprite shader this discards nothing, so a copy also carries over fully transparent
// texels.
const char* kBlitFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUv) * vColor; }
)";

// Touching edges count as an overlap, and a box with no width or no height can still match.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}

}  // namespace

// Shaders and materials are set up without a window too, but batcher() may be used only when
// hasGl() is true.
RenderSystem::RenderSystem(Window* window) : window_(window), fonts_(std::make_unique<FontLibrary>()) {
  if (window_) {
    // Keeps the GL driver loaded for the life of the process: reloading it
    // for every engine is slow, and once unloaded its own allocations can no
    // longer be told apart from ours by the leak checker.
    SDL_GL_LoadLibrary(nullptr);
    batcher_ = std::make_unique<DrawBatcher>();
  }
  auto sprite = Shader::CreateFragment("Sprites/Default", kDefaultFragment);
  shaders_[sprite->name()] = sprite;
  auto blit = Shader::CreateFragment("Hidden/Blit", kBlitFragment);
  shaders_[blit->name()] = blit;
  blitMaterial_ = std::make_shared<Material>();
  blitMaterial_->SetShader(blit);
  defaultMaterial_ = std::make_shared<Material>();
  defaultMaterial_->SetShader(sprite);
}

RenderSystem::~RenderSystem() {
  // Clears the back pointers so that a renderer or camera that outlives this system does not reach
  // into a freed object.
  for (Renderer* r : renderers_) r->system_ = nullptr;
  for (Camera* c : cameras_) c->system_ = nullptr;
  // GL objects go while this system (and the context) still stand.
  sprites_.clear();
  placeholder_.reset();
  shaders_.clear();
  defaultMaterial_.reset();
  blitMaterial_.reset();
  white_.reset();
  globals_.Clear();
  fonts_.reset();
  batcher_.reset();
}

RenderSystem* RenderSystem::Get() {
  return Engine::HasInstance() ? Engine::Instance().GetSystem<RenderSystem>() : nullptr;
}

RenderSystem::SpriteMap& RenderSystem::sprites() {
  if (!builtInsMade_) {
    // Set before registering, so a call back into this method during registration gets the map
    // instead of starting over.
    builtInsMade_ = true;
    Shapes::RegisterBuiltIn();
  }
  return sprites_;
}

void RenderSystem::OnShutdown() {
  screenOverlay_.Clear();
}

void RenderSystem::AddRenderer(Renderer* renderer) {
  // Renderers and cameras draw from one rising counter, so a number is never reused and can settle
  // ties in the draw order.
  renderer->sequence_ = nextSequence_++;
  renderer->systemIndex_ = static_cast<std::ptrdiff_t>(renderers_.size());
  renderers_.push_back(renderer);
}

void RenderSystem::RemoveRenderer(Renderer* renderer) {
  // The last one takes its place: freeing a large level removes thousands,
  // oldest first. Drawing and visibility go by sequence, not by this order.
  const std::ptrdiff_t i = renderer->systemIndex_;
  // The stored index is checked against the list, so removing a renderer twice does nothing.
  if (i < 0 || i >= static_cast<std::ptrdiff_t>(renderers_.size()) || renderers_[static_cast<std::size_t>(i)] != renderer) {
    return;
  }
  Renderer* last = renderers_.back();
  renderers_[static_cast<std::size_t>(i)] = last;
  last->systemIndex_ = i;
  renderers_.pop_back();
  // Must come after the last entry's index is updated, because the removed renderer may itself be
  // the last one.
  renderer->systemIndex_ = -1;
}

void RenderSystem::AddCamera(Camera* camera) {
  camera->sequence_ = nextSequence_++;
  cameras_.push_back(camera);
}

void RenderSystem::RemoveCamera(Camera* camera) {
  auto it = std::find(cameras_.begin(), cameras_.end(), camera);
  if (it != cameras_.end()) cameras_.erase(it);
}

std::vector<Camera*> RenderSystem::ActiveCameras() const {
  std::vector<Camera*> active;
  for (Camera* c : cameras_) {
    if (c->isActiveAndEnabled()) active.push_back(c);
  }
  // Cameras with a target texture go first, so later ones can show this frame's image. The sort is
  // stable, so cameras of equal depth keep the order they were added in.
  std::stable_sort(active.begin(), active.end(), [](const Camera* a, const Camera* b) {
    bool aTexture = a->targetTexture() != nullptr, bTexture = b->targetTexture() != nullptr;
    if (aTexture != bTexture) return aTexture;
    return a->depth() < b->depth();
  });
  return active;
}

int RenderSystem::SortingLayerIndex(const std::string& name) const {
  for (std::size_t i = 0; i < sortingLayers_.size(); ++i) {
    if (sortingLayers_[i] == name) return static_cast<int>(i);
  }
  // Retries once with the default layer. The name test ends the recursion when that layer is
  // itself absent, and the index is then 0.
  if (name != "Default") return SortingLayerIndex("Default");
  return 0;
}

// Frame 0 means the next frame drawn, a positive number the first frame whose count reaches it,
// and a negative number asks for nothing.
void RenderSystem::RequestScreenshot(std::string path, int frame) {
  screenshotPath_ = std::move(path);
  screenshotFrame_ = frame;
  screenshotWritten_ = false;
}

void RenderSystem::OnRender() {
  if (!window_) return;
  drawing_ = true;
  batcher_->ResetDrawCalls();
  // Cleared once per frame and not per camera, so being seen by a single camera is enough to count
  // as visible.
  for (Renderer* r : renderers_) r->seenThisFrame_ = false;

  std::vector<Renderer*> scratch;
  for (Camera* camera : ActiveCameras()) DrawCamera(*camera, scratch);

  // Waits until every camera is done, so handlers that add or remove renderers do not disturb a
  // loop over the list.
  RaiseVisibilityChanges();

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  int w = window_->width(), h = window_->height();
  glViewport(0, 0, w, h);
  glClearStencil(0);
  // Clears only the stencil; the colours drawn by the cameras stay beneath the overlay.
  glClear(GL_STENCIL_BUFFER_BIT);
  batcher_->BeginPass(glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f), w, h);
  screenOverlay_.Raise();
  batcher_->Flush();
  batcher_->ResetMasks();
  glDisable(GL_STENCIL_TEST);

  // Runs after the overlay is flushed, so captures include it.
  Capture();
  drawCallsLastFrame_ = batcher_->drawCalls();
  drawing_ = false;
}

void RenderSystem::DrawCamera(Camera& camera, std::vector<Renderer*>& scratch) {
  camera.onPreRender_.Raise(camera);
  // Checked again because a pre-render handler may have switched the camera off.
  if (!camera.isActiveAndEnabled()) return;
  RenderTexture* target = camera.targetTexture().get();
  int tw = camera.TargetWidth(), th = camera.TargetHeight();
  std::vector<const Material*> effects;
  for (auto& effect : camera.imageEffects()) {
    if (effect) effects.push_back(effect.get());
  }
  // With image effects the camera draws into a buffer of its target's size first.
  RenderTexture* drawTarget = target;
  if (!effects.empty()) {
    // Both buffers are made on first use and kept with the camera, then matched to the target size
    // each frame.
    for (auto& buffer : camera.effectBuffers_) {
      if (!buffer) buffer = RenderTexture::Create(tw, th);
      buffer->Resize(tw, th);
    }
    drawTarget = camera.effectBuffers_[0].get();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawTarget ? drawTarget->Framebuffer() : 0);
  Rect r = camera.rect();
  GLint vx = static_cast<GLint>(r.x * static_cast<float>(tw)), vy = static_cast<GLint>(r.y * static_cast<float>(th));
  GLsizei vw = camera.pixelWidth(), vh = camera.pixelHeight();
  glViewport(vx, vy, vw, vh);
  // An effect buffer is always cleared to the background colour, even when the camera clears
  // nothing, since it would otherwise keep its previous contents.
  if (camera.clearFlags() != Camera::ClearFlags::Nothing || drawTarget != target) {
    // glClear ignores the viewport, so the scissor box limits it to the camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    // glClear obeys the stencil write mask, so all bits must be writable for the clear to take
    // full effect.
    glStencilMask(0xFF);
    glClearStencil(0);
    GLbitfield bits = GL_STENCIL_BUFFER_BIT;
    if (camera.clearFlags() == Camera::ClearFlags::SolidColor || drawTarget != target) {
      Color c = camera.backgroundColor();
      glClearColor(c.r, c.g, c.b, c.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
  }
  batcher_->BeginPass(camera.viewProjection(), tw, th);
  batcher_->SetReplacementShader(camera.replacementShader().get());

  Rect view = camera.worldView();
  std::uint32_t mask = camera.cullingMask();
  scratch.clear();
  for (Renderer* renderer : renderers_) {
    if (!renderer->isActiveAndEnabled()) continue;
    int layer = renderer->gameObject().layer();
    // The range check also keeps the shift defined. Layer 3, for example, tests the mask against
    // 8.
    if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
    Rect bounds = renderer->worldBounds();
    // Only a box empty in both directions is skipped, so a flat horizontal line still draws.
    // Renderers with nothing to show return an empty box and end here.
    if ((bounds.width <= 0 && bounds.height <= 0) || !Overlaps(bounds, view)) continue;
    renderer->seenThisFrame_ = true;
    // The keys are stored once per camera, which spares the sort a layer name search in each
    // comparison.
    renderer->sortKey_ = SortingLayerIndex(renderer->sortingLayerName());
    renderer->sortDepth_ = renderer->transform().position().z;
    scratch.push_back(renderer);
  }
  std::sort(scratch.begin(), scratch.end(), [](const Renderer* a, const Renderer* b) {
    if (a->sortKey_ != b->sortKey_) return a->sortKey_ < b->sortKey_;
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    // Farther (larger z) first.
    if (a->sortDepth_ != b->sortDepth_) return a->sortDepth_ > b->sortDepth_;
    // The unique sequence leaves no ties, so the order stays the same from frame to frame although
    // std::sort is not stable.
    return a->sequence_ < b->sequence_;
  });
  for (Renderer* renderer : scratch) renderer->Submit(*batcher_);
  // Flushed before the replacement shader is dropped, so the queued draws go out while it is still
  // set.
  batcher_->Flush();
  batcher_->SetReplacementShader(nullptr);
  glDisable(GL_STENCIL_TEST);

  // The canvases this camera draws, over its renderers and under its effects.
  glViewport(0, 0, tw, th);
  // Canvases are laid out over the whole target in pixels, not over the camera's rectangle.
  batcher_->BeginPass(glm::ortho(0.0f, static_cast<float>(tw), 0.0f, static_cast<float>(th), -1.0f, 1.0f), tw, th);
  cameraCanvasPass_.Raise(camera);
  batcher_->Flush();
  batcher_->ResetMasks();
  glDisable(GL_STENCIL_TEST);

  // Each effect reads the image so far; the last one writes the target.
  for (std::size_t i = 0; i < effects.size(); ++i) {
    RenderTexture* source = camera.effectBuffers_[i % 2].get();
    RenderTexture* destination = i + 1 == effects.size() ? target : camera.effectBuffers_[(i + 1) % 2].get();
    Blit(source, destination, effects[i]);
  }
  if (!effects.empty()) {
    // Blit restores the framebuffer it found, here the first effect buffer, so the target must be
    // bound again before the post-render handlers draw.
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->Framebuffer() : 0);
    glViewport(0, 0, tw, th);
    batcher_->BeginPass(camera.viewProjection(), tw, th);
  }
  camera.onPostRender_.Raise(camera);
  batcher_->Flush();
  glDisable(GL_STENCIL_TEST);
}

void RenderSystem::RaiseVisibilityChanges() {
  std::vector<Renderer*> changed;
  for (Renderer* r : renderers_) {
    if (r->seenThisFrame_ != r->isVisible_) {
      r->isVisible_ = r->seenThisFrame_;
      changed.push_back(r);
    }
  }
  // In the order the renderers were made, whatever their place in the list.
  std::sort(changed.begin(), changed.end(), [](const Renderer* a, const Renderer* b) { return a->sequence_ < b->sequence_; });
  // All flags are updated before the first event, and handles replace raw pointers because a
  // handler may destroy a renderer later in the list.
  std::vector<std::pair<Handle<Renderer>, bool>> changes;
  changes.reserve(changed.size());
  for (Renderer* r : changed) changes.emplace_back(r, r->isVisible_);
  for (auto& [handle, visible] : changes) {
    Renderer* r = handle.Get();
    if (!r) continue;
    (visible ? r->onBecameVisible_ : r->onBecameInvisible_).Raise();
  }
}

void RenderSystem::Blit(const Texture* source, RenderTexture* target, const Material* material) {
  // Outside the drawing part of a frame this does nothing.
  if (!window_ || !drawing_) return;
  if (source && source == target) {
    Log::Warning("Graphics: a render texture cannot be blitted onto itself");
    return;
  }
  // Sends out what is queued for the current target before another one is bound.
  batcher_->Flush();
  GLint savedFramebuffer = 0, savedViewport[4] = {};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer);
  glGetIntegerv(GL_VIEWPORT, savedViewport);
  Mat4 savedProjection = batcher_->viewProjection();
  int savedW = batcher_->targetWidth(), savedH = batcher_->targetHeight();

  int w = target ? target->width() : window_->width();
  int h = target ? target->height() : window_->height();
  glBindFramebuffer(GL_FRAMEBUFFER, target ? target->Framebuffer() : 0);
  glViewport(0, 0, w, h);
  // This projection maps the unit square to the full target, so the quad below covers it at any
  // size.
  batcher_->SetViewProjection(glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f), w, h);
  DrawState state;
  state.texture = source;
  state.material = material ? material : blitMaterial_.get();
  Vertex* q = batcher_->AddQuad(state);
  q[0] = {{0, 0}, {0, 0}, Color()};
  q[1] = {{1, 0}, {1, 0}, Color()};
  q[2] = {{1, 1}, {1, 1}, Color()};
  q[3] = {{0, 1}, {0, 1}, Color()};
  // A copy replaces what is there instead of blending over it.
  glDisable(GL_BLEND);
  // The quad is only queued until this flush, which therefore has to happen while blending is off.
  batcher_->Flush();
  glEnable(GL_BLEND);

  // Puts back the framebuffer, viewport and projection, so a caller in the middle of a pass can go
  // on drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFramebuffer));
  glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
  batcher_->SetViewProjection(savedProjection, savedW, savedH);
}

Image RenderSystem::ReadPixels(int width, int height) const {
  Image image(width, height);
  if (!window_ || width <= 0 || height <= 0) return image;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // OpenGL returns the bottom row first, while the image starts with the top row.
  image.FlipVertically();
  return image;
}

void RenderSystem::Capture() {
  bool screenshotDue = screenshotFrame_ >= 0 && (screenshotFrame_ == 0 || Time::frameCount() >= screenshotFrame_);
  if (!captureRequested_ && !screenshotDue) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Image frame = ReadPixels(window_->width(), window_->height());
  if (screenshotDue) {
    screenshotWritten_ = WritePngFile(frame, screenshotPath_);
    if (screenshotWritten_) Log::Info("Screenshot written to ", screenshotPath_);
    // The request ends even if writing failed, so there is one attempt per request and
    // screenshotWritten() tells the outcome.
    screenshotFrame_ = -1;
  }
  if (captureRequested_) {
    // Moved only after the screenshot has been written, as both requests can share the same frame.
    lastCapture_ = std::move(frame);
    captureRequested_ = false;
  }
}

}  // namespace engine
