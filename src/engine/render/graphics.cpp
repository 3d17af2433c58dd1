/*
 * Forwards static drawing and settings calls to the running render system, and quietly does
 * nothing or returns a neutral value when there is none, except in onScreenOverlay, which asserts.
 * Draw, scissor and mask calls go through OpenBatcher and so need an open pass; Blit, sorting
 * layers and captures ask only for the system.
 */
#include "engine/render/graphics.h"

#include "engine/render/render_system.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// The batcher while a pass is open, else null (draws outside a pass are dropped).
DrawBatcher* OpenBatcher() {
  RenderSystem* system = RenderSystem::Get();
  return system && system->hasGl() && system->isDrawing() ? &system->batcher() : nullptr;
}

}  // namespace

Sink<> Graphics::onScreenOverlay() {
  RenderSystem* system = RenderSystem::Get();
  // Without a system there is nothing to subscribe to, so it must be running before handlers are
  // added.
  assert(system && "no render system is running");
  return system->screenOverlay();
}

void Graphics::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                             std::span<const std::uint32_t> indices, const Material* material) {
  if (DrawBatcher* batcher = OpenBatcher()) {
    DrawState state;
    state.texture = texture;
    state.material = material;
    batcher->Add(state, vertices, indices);
  }
}

void Graphics::DrawQuad(const Texture* texture, Rect rect, Rect uv, Color color, const Material* material) {
  // An empty or negative rectangle adds no vertices, so it cannot break up a run of equal states.
  if (rect.width <= 0 || rect.height <= 0) return;
  if (DrawBatcher* batcher = OpenBatcher()) {
    DrawState state;
    state.texture = texture;
    state.material = material;
    // The batcher hands out room for four corners; all are written at once, before a further
    // batcher call could move its storage.
    Vertex* q = batcher->AddQuad(state);
    q[0] = {{rect.xMin(), rect.yMin()}, {uv.xMin(), uv.yMin()}, color};
    q[1] = {{rect.xMax(), rect.yMin()}, {uv.xMax(), uv.yMin()}, color};
    q[2] = {{rect.xMax(), rect.yMax()}, {uv.xMax(), uv.yMax()}, color};
    q[3] = {{rect.xMin(), rect.yMax()}, {uv.xMin(), uv.yMax()}, color};
  }
}

// A push and its pop test for an open pass separately, so both must happen within the same pass to
// stay balanced.
void Graphics::PushScissorRect(Rect pixels) {
  if (DrawBatcher* batcher = OpenBatcher()) batcher->PushScissor(pixels);
}
void Graphics::PopScissorRect() {
  if (DrawBatcher* batcher = OpenBatcher()) batcher->PopScissor();
}
void Graphics::BeginMask(bool showMask) {
  if (DrawBatcher* batcher = OpenBatcher()) batcher->BeginMask(showMask);
}
void Graphics::EndMask() {
  if (DrawBatcher* batcher = OpenBatcher()) batcher->EndMask();
}
void Graphics::PopMask() {
  if (DrawBatcher* batcher = OpenBatcher()) batcher->PopMask();
}

void Graphics::Blit(const Texture* source, RenderTexture* target, const Material* material) {
  if (RenderSystem* system = RenderSystem::Get()) system->Blit(source, target, material);
}

int Graphics::drawCallsLastFrame() {
  RenderSystem* system = RenderSystem::Get();
  return system ? system->drawCallsLastFrame() : 0;
}

int Graphics::drawCallsThisFrame() {
  RenderSystem* system = RenderSystem::Get();
  // Asks for hasGl() but not isDrawing(), so the count can also be read between passes.
  return system && system->hasGl() ? system->batcher().drawCalls() : 0;
}

void Graphics::SetSortingLayers(std::vector<std::string> namesBackToFront) {
  if (RenderSystem* system = RenderSystem::Get()) {
    if (std::find(namesBackToFront.begin(), namesBackToFront.end(), "Default") == namesBackToFront.end()) {
      // A missing "Default" goes rearmost: {"Back", "UI"} becomes {"Default", "Back", "UI"}.
      namesBackToFront.insert(namesBackToFront.begin(), "Default");
    }
    system->sortingLayers() = std::move(namesBackToFront);
  }
}

int Graphics::SortingLayerIndex(const std::string& name) {
  RenderSystem* system = RenderSystem::Get();
  return system ? system->SortingLayerIndex(name) : 0;
}

void Graphics::RequestCapture() {
  if (RenderSystem* system = RenderSystem::Get()) system->RequestCapture();
}

const Image& Graphics::LastCapture() {
  // Static, so the returned reference stays valid when there is no system.
  static const Image kNone;
  RenderSystem* system = RenderSystem::Get();
  return system ? system->lastCapture() : kNone;
}

void Graphics::RequestScreenshot(std::string path, int frame) {
  if (RenderSystem* system = RenderSystem::Get()) system->RequestScreenshot(std::move(path), frame);
}

bool Graphics::screenshotWritten() {
  RenderSystem* system = RenderSystem::Get();
  return system && system->screenshotWritten();
}

}  // namespace engine
