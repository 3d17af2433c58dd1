/*
 * Maps the pointer's place to a value in the range and shows that value through the anchors of the
 * fill and the handle. A press or drag becomes a fraction of the area in SetFromPointer, then a
 * value in SetNormalizedValue, and Set clamps, rounds, redraws and raises the event. Drawing reads
 * the stored value back through normalizedValue, so with whole numbers the handle jumps between
 * them and does not follow the pointer exactly.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Slider::SetRange(float min, float max) {
  minValue_ = min;
  maxValue_ = max;
  // Pulls the current value into the new range: 8 in a range of 0 to 5 becomes 5, and listeners
  // are told.
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (maxValue_ == minValue_) return 0;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
  // The range may run backwards, and std::clamp needs its bounds in order. With a minimum of 10
  // and a maximum of 0, the value 2 is kept and its fraction is 0.8.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged_.Raise(value_);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 min(0), max(1);
    // A reversed fill is fixed at the far end: a fraction of 0.3 spans 0.7 to 1.
    if (reversed()) min[a] = 1 - t;
    else max[a] = t;
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 min(0), max(1);
    min[a] = max[a] = reversed() ? 1 - t : t;
    handle->SetAnchors(min, max);
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  // The handle moves within its parent; without one, the fill's parent.
  RectTransform* area = handleRect ? handleRect->parentRect() : fillRect ? fillRect->parentRect() : nullptr;
  if (!area) area = gameObject().GetComponent<RectTransform>();
  if (!area) return;
  Vec3 local = area->transform().InverseTransformPoint(Vec3(e.position, 0));
  Rect r = area->rect();
  int a = axis();
  float length = a == 0 ? r.width : r.height;
  if (length <= 0) return;
  float t = ((a == 0 ? local.x - r.x : local.y - r.y)) / length;
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (isActiveAndEnabled() && IsInteractable()) SetFromPointer(e);
}

// A slider takes the drag at once, without waiting for the threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

}  // namespace engine::ui
