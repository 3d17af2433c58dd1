/*
 * Finds where a canvas stands among those above it, and fits a root canvas to the window. The root
 * and sorting lookups call `Of` on the parent, because `Of` also considers the object it is given
 * and would return an enabled canvas itself again. The scale factor that `UpdateRootRect` stores
 * is read back through the root, so a nested canvas's own copy is not used.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

Canvas* Canvas::Of(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (Canvas* canvas : t->gameObject().GetComponents<Canvas>()) {
      // A disabled canvas is passed over, and its children belong to the next enabled one above.
      if (canvas->enabled()) return canvas;
    }
  }
  return nullptr;
}

bool Canvas::isRootCanvas() const {
  Transform* parent = transform().parent();
  return !parent || !Of(parent->gameObject());
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* canvas = this;
  while (Transform* parent = canvas->transform().parent()) {
    Canvas* above = Of(parent->gameObject());
    if (!above) break;
    canvas = above;
  }
  return const_cast<Canvas*>(canvas);
}

const Canvas* Canvas::sortingCanvas() const {
  const Canvas* canvas = this;
  while (!canvas->overrideSorting_) {
    Transform* parent = canvas->transform().parent();
    Canvas* above = parent ? Of(parent->gameObject()) : nullptr;
    if (!above) break;
    canvas = above;
  }
  return canvas;
}

float Canvas::scaleFactor() const { return rootCanvas()->scaleFactor_; }

RectTransform& Canvas::rectTransform() const { return *gameObject().GetComponent<RectTransform>(); }

void Canvas::Awake() {
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  if (UiSystem* ui = UiSystem::Find()) ui->Register(this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

void Canvas::UpdateRootRect(Vec2 screen) {
  auto* scaler = gameObject().GetComponent<CanvasScaler>();
  scaleFactor_ = scaler && scaler->enabled() ? scaler->ScaleFactorFor(screen) : 1.0f;
  // The size below is divided by this factor, so zero or less falls back to 1.
  if (scaleFactor_ <= 0) scaleFactor_ = 1;
  RectTransform& rt = rectTransform();
  Vec2 size = screen / scaleFactor_;
  if (rt.anchorMin() != Vec2(0) || rt.anchorMax() != Vec2(0) || rt.pivot() != Vec2(0.5f)) {
    rt.SetAnchors(Vec2(0), Vec2(0));
    rt.SetPivot(Vec2(0.5f));
  }
  if (rt.sizeDelta() != size) rt.SetSizeDelta(size);
  // The position is in window pixels, unlike the size: a 1920 by 1080 window at factor 1.5 gives a
  // size of 1280 by 720 centred on (960, 540).
  if (rt.anchoredPosition() != screen * 0.5f) rt.SetAnchoredPosition(screen * 0.5f);
  Transform& t = transform();
  Vec3 scale(scaleFactor_, scaleFactor_, 1);
  if (t.localScale() != scale) t.SetLocalScale(scale);
}

void Canvas::ForceUpdateCanvases() {
  if (UiSystem* ui = UiSystem::Find()) ui->UpdateLayout();
}

}  // namespace engine::ui
