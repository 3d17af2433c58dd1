/*
 * Finds which graphics of one canvas lie under a screen point. Raycast walks the UI system's draw
 * list, keeps the items of its own canvas, and passes each through the graphic's own test and then
 * PassesFilters. The raycaster takes part only while registered with the UI system, which OnEnable
 * and OnDisable handle.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

// Masks above the graphic, up to the canvas batch it draws in, must contain
// the point; groups above it must let raycasts through.
bool PassesFilters(const Graphic& graphic, Vec2 point) {
  if (!CanvasGroup::AllowsRaycasts(graphic.gameObject())) return false;
  // The climb starts at the graphic itself, so a mask on its own object clips its hits too.
  for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
    const GameObject& go = t->gameObject();
    auto* rt = go.GetComponent<RectTransform>();
    auto* rectMask = go.GetComponent<RectMask2D>();
    auto* mask = go.GetComponent<Mask>();
    bool clips = (rectMask && rectMask->enabled()) || (mask && mask->enabled());
    if (clips && rt && !rt->ContainsWorldPoint(point)) return false;
    auto* canvas = go.GetComponent<Canvas>();
    // Tested after the mask check, so a mask on the canvas object still counts. A nested canvas
    // that doesn't override sorting doesn't end the climb.
    if (canvas && canvas->enabled() && (canvas->overrideSorting() || canvas->isRootCanvas())) break;
  }
  return true;
}

}  // namespace

Canvas* GraphicRaycaster::canvas() const { return gameObject().GetComponent<Canvas>(); }

void GraphicRaycaster::Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out) const {
  Canvas* own = canvas();
  UiSystem* ui = UiSystem::Find();
  if (!own || !own->isActiveAndEnabled() || !ui) return;
  const auto& items = ui->drawList();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const UiSystem::DrawItem& item = items[i];
    if (item.kind == UiSystem::DrawItem::Kind::MaskEnd || item.canvas != own) continue;
    Graphic& g = *item.graphic;
    // A handler earlier in this frame's events may have hidden it.
    if (!g.raycastTarget || !g.isActiveAndEnabled() || g.IsDestroying()) continue;
    if (!g.Raycast(screenPoint) || !PassesFilters(g, screenPoint)) continue;
    RaycastResult hit;
    hit.gameObject = &g.gameObject();
    hit.module = const_cast<GraphicRaycaster*>(this);
    hit.sortingOrder = item.sortingOrder;
    // The index runs over the whole draw list, skipped items included, so depths from different
    // canvases stay comparable: of hits at 3 and 7, the one at 7 comes later in the list.
    hit.depth = static_cast<int>(i);
    hit.screenPosition = screenPoint;
    out.push_back(hit);
  }
}

void GraphicRaycaster::OnEnable() {
  if (UiSystem* ui = UiSystem::Find()) ui->Register(this);
}

void GraphicRaycaster::OnDisable() {
  if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

}  // namespace engine::ui
