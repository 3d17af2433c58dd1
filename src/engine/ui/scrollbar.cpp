/*
 * Turns a drag along the track into a value from 0 to 1 and shows it by moving the handle's
 * anchors within its parent. OnBeginDrag has to come before OnDrag, because it stores the grab
 * offset that the drag subtracts. New values go through Set, which clamps, snaps and redraws
 * before it raises the event, so listeners find the handle already in place.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Scrollbar::SetSize(float s) {
  size_ = std::clamp(s, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
  v = std::clamp(v, 0.0f, 1.0f);
  // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. A single step would divide by zero, so it
  // counts as continuous.
  if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged_.Raise(value_);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.Get();
  if (!handle) return;
  int a = axis();
  float t = reversed() ? 1 - value_ : value_;
  // The handle can travel only over what its length leaves free: size 0.2 at value 0.5 spans 0.4
  // to 0.6.
  float start = t * (1 - size_);
  Vec2 min(0), max(1);
  min[a] = start;
  max[a] = start + size_;
  handle->SetAnchors(min, max);
}

// The pointer's place along the track, as a fraction of it.
float Scrollbar::PointerFraction(const PointerEventData& e) const {
  RectTransform* handle = handleRect.Get();
  RectTransform* track = handle ? handle->parentRect() : nullptr;
  if (!track) return 0;
  Vec3 local = track->transform().InverseTransformPoint(Vec3(e.position, 0));
  Rect r = track->rect();
  int a = axis();
  float length = a == 0 ? r.width : r.height;
  return length > 0 ? ((a == 0 ? local.x - r.x : local.y - r.y)) / length : 0;
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  if (!IsInteractable() || !handleRect) return;
  float t = reversed() ? 1 - value_ : value_;
  float handleStart = t * (1 - size_);
  float at = PointerFraction(e);
  // Grabbing outside the handle centres it under the pointer.
  grabOffset_ = (at >= handleStart && at <= handleStart + size_) ? at - handleStart : size_ / 2;
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !IsInteractable() || !handleRect) return;
  float travel = 1 - size_;
  // A handle that fills the track has no travel, and the division below needs some.
  if (travel <= 0) return;
  float t = (PointerFraction(e) - grabOffset_) / travel;
  SetValue(reversed() ? 1 - t : t);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

}  // namespace engine::ui
