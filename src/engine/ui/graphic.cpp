/*
 * Gives a drawable its rectangle, a default quad and hit test, and a tint that fades over time.
 * CrossFadeColor records the two ends of a fade and Tick moves the tint between them. A
 * tintDuration_ of zero means that no fade is running.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Graphic::Awake() {
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform& Graphic::rectTransform() const { return *gameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return Canvas::Of(gameObject()); }

void Graphic::CrossFadeColor(Color target, float duration) {
  // Repeating the current target must not restart its fade, or a caller asking every frame would
  // hold the tint near its start.
  if (target == tintTarget_ && (tintDuration_ > 0 || tint_ == target)) return;
  tintFrom_ = tint_;
  tintTarget_ = target;
  tintTime_ = 0;
  tintDuration_ = std::max(0.0f, duration);
  if (tintDuration_ == 0) tint_ = target;
}

void Graphic::Tick(float unscaledDelta) {
  if (tintDuration_ <= 0) return;
  tintTime_ += unscaledDelta;
  float t = std::min(1.0f, tintTime_ / tintDuration_);
  tint_ = Color::Lerp(tintFrom_, tintTarget_, t);
  if (t >= 1) tintDuration_ = 0;
}

bool Graphic::Raycast(Vec2 screenPoint) const { return rectTransform().ContainsWorldPoint(screenPoint); }

void Graphic::PopulateMesh(UiMesh& mesh) const {
  Rect r = rectTransform().rect();
  mesh.AddQuad(nullptr, Vec2(r.xMin(), r.yMin()), Vec2(r.xMax(), r.yMax()), Vec2(0), Vec2(1), color_);
}

}  // namespace engine::ui
