/*
 * Turns the registered canvases into a flat list of draw items and replays that list for each
 * camera pass and for the overlay. Before the update it lays out the canvases, rebuilds the list,
 * ticks the listed graphics and then lets the event system process input. Each pass that draws
 * rebuilds layout and list and picks out the items of its own camera. Alpha, clip and canvas
 * travel down the tree by value, so siblings cannot affect each other. The list holds raw pointers
 * and is therefore emptied when the frame ends.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

// Registration order is kept, and it later decides which of two canvases with equal sorting order
// is drawn first.
template <class T>
void AddOnce(std::vector<Handle<T>>& list, T* item) {
  std::erase_if(list, [](const Handle<T>& h) { return !h; });
  if (std::find(list.begin(), list.end(), item) == list.end()) list.emplace_back(item);
}

template <class T>
void RemoveFrom(std::vector<Handle<T>>& list, T* item) {
  std::erase_if(list, [item](const Handle<T>& h) { return !h || h == item; });
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that don't overlap give a size of zero rather than a negative one, so everything
  // under them is clipped away.
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The camera that draws a batch: its root canvas's camera when that one
// draws this frame, else none (the batch goes to the overlay).
Camera* DrawingCamera(const Canvas& batch, const std::vector<Camera*>& cameras) {
  const Canvas* root = batch.rootCanvas();
  if (!root || root->renderMode != Canvas::RenderMode::ScreenSpaceCamera) return nullptr;
  Camera* camera = root->worldCamera.Get();
  return std::find(cameras.begin(), cameras.end(), camera) != cameras.end() ? camera : nullptr;
}

// Parents are applied before their children, and an inactive object cuts off its whole subtree.
void ApplyTree(Transform& t) {
  if (!t.gameObject().activeInHierarchy()) return;
  if (auto* rt = t.gameObject().GetComponent<RectTransform>()) rt->Apply();
  for (Transform* child : t.children()) ApplyTree(*child);
}

}  // namespace

UiSystem::UiSystem() : events_(std::make_unique<EventSystem>(*this)) {}
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Find() { return Engine::HasInstance() ? Engine::Instance().GetSystem<UiSystem>() : nullptr; }

Vec2 UiSystem::screenSize() const {
  Engine& engine = Engine::Instance();
  if (Window* w = engine.window()) return Vec2(w->width(), w->height());
  return Vec2(engine.config().width, engine.config().height);
}

void UiSystem::Register(Canvas* canvas) { AddOnce(canvases_, canvas); }
void UiSystem::Unregister(Canvas* canvas) { RemoveFrom(canvases_, canvas); }
void UiSystem::Register(GraphicRaycaster* raycaster) { AddOnce(raycasters_, raycaster); }
void UiSystem::Unregister(GraphicRaycaster* raycaster) { RemoveFrom(raycasters_, raycaster); }

std::vector<GraphicRaycaster*> UiSystem::raycasters() const {
  std::vector<GraphicRaycaster*> out;
  for (const auto& r : raycasters_) {
    if (r && r->isActiveAndEnabled()) out.push_back(r.Get());
  }
  return out;
}

void UiSystem::UpdateLayout() {
  Vec2 screen = screenSize();
  for (const auto& handle : canvases_) {
    Canvas* canvas = handle.Get();
    if (!canvas || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
    canvas->UpdateRootRect(screen);
    ApplyTree(canvas->transform());
    // The rebuild stands between two passes: it starts from rectangles already placed, and what it
    // changes reaches the transforms in the second pass.
    LayoutRebuilder::Rebuild(canvas->rectTransform());
    ApplyTree(canvas->transform());
  }
}

void UiSystem::RebuildDrawList() {
  drawList_.clear();
  RenderSystem* render = RenderSystem::Get();
  const std::vector<Camera*> cameras = render ? render->ActiveCameras() : std::vector<Camera*>{};
  struct Batch {
    Canvas* canvas;
    Camera* camera;
    std::size_t pass;  // the camera's place in the drawing order; the overlay last
  };
  std::vector<Batch> batches;
  for (const auto& handle : canvases_) {
    Canvas* canvas = handle.Get();
    // A canvas that sorts under another one gets no batch here; Collect meets it while walking the
    // canvas it belongs to.
    if (!canvas || !canvas->isActiveAndEnabled() || canvas->sortingCanvas() != canvas) continue;
    Camera* camera = DrawingCamera(*canvas, cameras);
    // A null camera isn't found, which gives the index past the last camera: with two cameras
    // their passes are 0 and 1 and the overlay is 2.
    auto pass = static_cast<std::size_t>(std::find(cameras.begin(), cameras.end(), camera) - cameras.begin());
    batches.push_back({canvas, camera, pass});
  }
  // The sort has to be stable so that canvases with equal pass and order don't swap places between
  // rebuilds.
  std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    return a.canvas->sortingOrder() < b.canvas->sortingOrder();
  });
  for (const Batch& batch : batches) {
    DrawItem context;
    context.canvas = batch.canvas;
    context.camera = batch.camera;
    context.sortingOrder = batch.canvas->sortingOrder();
    Transform* parent = batch.canvas->transform().parent();
    // Collect starts at the canvas itself, so the alpha of the groups above it must be supplied
    // here.
    context.alpha = parent ? CanvasGroup::AlphaOver(parent->gameObject()) : 1.0f;
    Collect(batch.canvas->transform(), context, true);
  }
}

// Appends the items of one object and its subtree, parents before children, so that children are
// drawn on top. The context is a copy: what this object changes reaches its descendants but not
// its siblings.
void UiSystem::Collect(Transform& t, DrawItem context, bool isBatchRoot) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  for (Canvas* c : go.GetComponents<Canvas>()) {
    if (!c->enabled()) continue;
    if (!isBatchRoot && c->overrideSorting()) return;  // drawn in its own batch
    context.canvas = c;
    break;
  }
  for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // Under a parent alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 when it ignores its parents.
    context.alpha = g->ignoreParentGroups ? g->alpha : context.alpha * g->alpha;
  }

  auto* mask = go.GetComponent<Mask>();
  Graphic* maskGraphic = nullptr;
  std::vector<Graphic*> graphics;
  for (Graphic* g : go.GetComponents<Graphic>()) {
    if (!g->enabled() || g->IsDestroying()) continue;
    // The first enabled graphic of a masked object becomes the shape of the mask, and its other
    // graphics are drawn inside it. Without such a graphic neither MaskBegin nor MaskEnd is added,
    // and the children are drawn unmasked.
    if (mask && mask->enabled() && !maskGraphic) {
      maskGraphic = g;
    } else {
      graphics.push_back(g);
    }
  }
  if (maskGraphic) {
    DrawItem item = context;
    item.kind = DrawItem::Kind::MaskBegin;
    item.graphic = maskGraphic;
    drawList_.push_back(item);
  }
  for (Graphic* g : graphics) {
    DrawItem item = context;
    item.graphic = g;
    drawList_.push_back(item);
  }

  // The rectangle mask limits the children only; the object's own graphics keep the clip they came
  // with.
  DrawItem childContext = context;
  if (auto* rectMask = go.GetComponent<RectMask2D>(); rectMask && rectMask->enabled()) {
    if (auto* rt = go.GetComponent<RectTransform>()) {
      Rect r = rt->worldRect();
      childContext.clip = context.clipped ? Intersect(context.clip, r) : r;
      childContext.clipped = true;
    }
  }
  for (Transform* child : t.children()) Collect(*child, childContext, false);

  // This closes the MaskBegin above once all descendants are listed, so nested masks end in the
  // reverse order of their start.
  if (maskGraphic) {
    DrawItem item = context;
    item.kind = DrawItem::Kind::MaskEnd;
    item.graphic = maskGraphic;
    drawList_.push_back(item);
  }
}

void UiSystem::OnEvent(const SDL_Event& event) {
  if (event.type == SDL_MOUSEWHEEL) {
    events_->QueueScroll(Vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)));
  }
}

void UiSystem::OnPreUpdate() {
  // Tried again each frame until a render system with GL is there; the flag then keeps Draw from
  // being connected twice.
  if (!overlayConnected_) {
    RenderSystem* render = RenderSystem::Get();
    if (render && render->hasGl()) {
      overlayConnected_ = true;
      overlay_ = render->screenOverlay().Add([this] { Draw(nullptr); });
      cameraPass_ = render->cameraCanvasPass().Add([this](Camera& camera) { Draw(&camera); });
    }
  }
  UpdateLayout();
  RebuildDrawList();
  float dt = Time::unscaledDeltaTime();
  for (const DrawItem& item : drawList_) {
    // MaskEnd carries the same graphic as its MaskBegin and would tick it a second time in the
    // frame.
    if (item.kind != DrawItem::Kind::MaskEnd) item.graphic->Tick(dt);
  }
  events_->Process();
}

// Checking root canvases is enough, because a nested batch takes its camera from its root canvas
// as well.
bool UiSystem::DrawsCanvases(const Camera& camera) const {
  return std::any_of(canvases_.begin(), canvases_.end(), [&](const Handle<Canvas>& handle) {
    const Canvas* canvas = handle.Get();
    return canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas() &&
           canvas->renderMode == Canvas::RenderMode::ScreenSpaceCamera && canvas->worldCamera == &camera;
  });
}

void UiSystem::Draw(Camera* camera) {
  // Most cameras draw no canvas: they are spared the layout pass.
  if (camera && !DrawsCanvases(*camera)) return;
  UpdateLayout();
  RebuildDrawList();
  UiMesh mesh;
  // Declared outside the lambda so that its storage is reused from one batch to the next.
  std::vector<Vertex> vertices;
  bool scissorOn = false;
  Rect scissor;
  auto drawGraphic = [&](const DrawItem& item) {
    Graphic& g = *item.graphic;
    mesh.Clear();
    g.PopulateMesh(mesh);
    const Mat4& m = g.transform().localToWorldMatrix();
    Color tint = g.tint();
    tint.a *= item.alpha;
    for (const UiMesh::Batch& batch : mesh.batches()) {
      vertices.assign(batch.vertices.begin(), batch.vertices.end());
      for (Vertex& v : vertices) {
        // Positions leave the graphic's local space here, on the copy, so batches from graphics
        // with different transforms need no matrix of their own.
        v.position = Vec2(m * Vec4(v.position, 0, 1));
        v.color = v.color * tint;
      }
      Graphics::DrawTriangles(batch.texture, vertices, batch.indices, g.material.get());
    }
  };
  for (const DrawItem& item : drawList_) {
    if (item.camera != camera) continue;
    // The scissor is touched only when the clip changes, so neighbours with the same clip share
    // one push. The old rectangle is popped before the new one is pushed, which leaves at most one
    // from this loop on the stack.
    if (item.clipped != scissorOn || (item.clipped && !(item.clip == scissor))) {
      if (scissorOn) Graphics::PopScissorRect();
      scissorOn = item.clipped;
      scissor = item.clip;
      if (scissorOn) Graphics::PushScissorRect(scissor);
    }
    switch (item.kind) {
      case DrawItem::Kind::Graphic: drawGraphic(item); break;
      case DrawItem::Kind::MaskBegin: {
        auto* mask = item.graphic->gameObject().GetComponent<Mask>();
        Graphics::BeginMask(mask && mask->showMaskGraphic);
        // What is drawn between BeginMask and EndMask forms the mask, which then holds for the
        // following items until MaskEnd pops it.
        drawGraphic(item);
        Graphics::EndMask();
        break;
      }
      case DrawItem::Kind::MaskEnd: Graphics::PopMask(); break;
    }
  }
  // The last item may have been clipped, and its rectangle must not leak into what is drawn after
  // this pass.
  if (scissorOn) Graphics::PopScissorRect();
}

// Graphics and canvases may be destroyed before the next rebuild, which would leave their pointers
// in the list dangling.
void UiSystem::OnFrameEnd() { drawList_.clear(); }

void UiSystem::OnShutdown() {
  // Both callbacks capture this system, so they are cut off before it goes away.
  overlay_.Disconnect();
  cameraPass_.Disconnect();
  drawList_.clear();
}

}  // namespace engine::ui
