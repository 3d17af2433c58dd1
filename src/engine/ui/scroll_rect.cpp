/*
 * Moves a content rectangle behind a view by drag, wheel, scrollbar or code, with inertia and
 * elastic edges. UpdateBounds measures both rectangles in the view's local space, and
 * CalculateOffset tells from them how far the content must move back to cover the view. Input
 * handlers move the content at once; LateUpdate then adds spring and glide, and reports changes to
 * the scrollbars and listeners. Bounds must be refreshed before they are read, which is why the
 * methods that use them call UpdateBounds first or rely on a caller that did.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace engine::ui {
namespace {

// How far content pulled `overStretch` past an edge moves: less and less the
// further it is pulled.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  float sign = overStretch < 0 ? -1.0f : 1.0f;
  // The result stays below viewSize however far the pull goes: in a view of 100, a pull of 20
  // gives about 9.9 and a pull of 100 about 35.5.
  return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// Critically damped spring toward `target`.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // Keeps the division below from hitting zero when the smooth time is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // The polynomial approximates exp(x), so e is the decay over this step; at x = 1 it gives 2.715
  // against 2.718.
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * e;
  float result = target + (change + temp) * e;
  // Never overshoot.
  if ((target - current > 0) == (result > target)) {
    result = target;
    speed = dt > 0 ? (result - target) / dt : 0;
  }
  return result;
}

bool SameRect(const Rect& a, const Rect& b) { return a == b; }

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  // Without a viewport the object's own rectangle serves as the view.
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

Vec2 ScrollRect::LocalCursor(Vec2 screen) const {
  RectTransform* view = viewRect();
  // Working in the view's space keeps the content under the pointer when the canvas is scaled.
  return view ? Vec2(view->transform().InverseTransformPoint(Vec3(screen, 0))) : screen;
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  RectTransform* c = content.Get();
  if (!view) return;
  viewBounds_ = view->rect();
  if (!c) {
    contentBounds_ = Rect{};
    return;
  }
  Vec3 corners[4];
  c->GetWorldCorners(corners);
  Vec2 lo(1e30f), hi(-1e30f);
  for (Vec3& corner : corners) {
    // Corners go through world space into the view's space, so a scaled or rotated content is
    // measured as it appears there.
    Vec2 p(view->transform().InverseTransformPoint(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Vec2 size = hi - lo, pos = lo;
  // Content smaller than the view behaves as if it filled the view, around
  // its pivot.
  Vec2 viewSize(viewBounds_.width, viewBounds_.height);
  for (int a = 0; a < 2; ++a) {
    float excess = viewSize[a] - size[a];
    if (excess > 0) {
      // With a view of 300, content of 100 and pivot 1, the lower edge drops by 200 and the top
      // edge stays, so short content rests at the top.
      pos[a] -= excess * c->pivot()[a];
      size[a] = viewSize[a];
    }
  }
  contentBounds_ = Rect{pos.x, pos.y, size.x, size.y};
}

// Returns the correction needed after the content has moved by delta; zero means the view is still
// covered. With the view at 0..100 and content at 0..300, a delta of 20 gives -20, and a delta of
// -220 gives 20. Axes that do not scroll get no correction.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0);
  if (movementType == MovementType::Unrestricted) return offset;
  bool moves[2] = {horizontal, vertical};
  Vec2 viewMin(viewBounds_.xMin(), viewBounds_.yMin()), viewMax(viewBounds_.xMax(), viewBounds_.yMax());
  Vec2 min(contentBounds_.xMin(), contentBounds_.yMin()), max(contentBounds_.xMax(), contentBounds_.yMax());
  for (int a = 0; a < 2; ++a) {
    if (!moves[a]) continue;
    min[a] += delta[a];
    max[a] += delta[a];
    float minOffset = viewMin[a] - min[a];
    float maxOffset = viewMax[a] - max[a];
    if (minOffset < -0.001f) offset[a] = minOffset;
    else if (maxOffset > 0.001f) offset[a] = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 current = c->anchoredPosition();
  // An axis that does not scroll keeps its place, whatever the caller worked out.
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

// Ends any glide still running from an earlier drag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) { velocity_ = Vec2(0); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  pointerStartCursor_ = LocalCursor(e.position);
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  UpdateBounds();
  // Measured from the drag's start and not step by step, so content held at an edge moves again
  // only once the pointer has come back.
  Vec2 position = contentStartPosition_ + (LocalCursor(e.position) - pointerStartCursor_);
  Vec2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  // The offset has just put the content back at the edge; the elastic mode returns a damped part
  // of it. Content 20 too far in a view of 100 ends up about 9.9 past the edge.
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  // The wheel's up moves the content down, showing what lies above.
  Vec2 delta(e.scrollDelta.x, -e.scrollDelta.y);
  // With one scrolling axis, the stronger wheel direction drives it, so a sideways wheel can
  // scroll a vertical list.
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Elastic content may pass the edge here; LateUpdate springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
  scrolling_ = true;
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  float dt = Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset(Vec2(0));
  if (dt > 0 && !dragging_ && (offset != Vec2(0) || velocity_ != Vec2(0))) {
    Vec2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity_[a];
        // A wheel step this frame makes the spring three times slower, so it does not fight the
        // wheel as hard.
        float smoothTime = scrolling_ ? elasticity * 3 : elasticity;
        position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, smoothTime, dt);
        // Speeds under one unit per second are cut to zero, so the motion comes to rest.
        if (std::abs(speed) < 1) speed = 0;
        velocity_[a] = speed;
      } else if (inertia) {
        // The power makes the decay independent of the frame rate: at a rate of 0.1, a speed of
        // 1000 is 100 after one second, however many frames that took.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    // Stops a glide exactly at the edge.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // Follows the drag's speed smoothly, so that the glide after release does not hang on one
    // uneven frame. At 0.02 s a fifth of the difference is taken; the cap stops long frames from
    // overshooting.
    Vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ += (newVelocity - velocity_) * std::min(1.0f, dt * 10);
  }
  // Comparing the bounds too catches a resized view or content, which alters the scrollbars even
  // when the position stays.
  if (!SameRect(viewBounds_, prevViewBounds_) || !SameRect(contentBounds_, prevContentBounds_) ||
      c->anchoredPosition() != prevPosition_) {
    UpdateScrollbars();
    onValueChanged_.Raise(normalizedPosition());
    prevPosition_ = c->anchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
  }
  // Cleared only after the spring has read it, so a wheel step counts for one LateUpdate.
  scrolling_ = false;
}

Vec2 ScrollRect::normalizedPosition() {
  UpdateBounds();
  Vec2 out(0);
  float viewMin[2] = {viewBounds_.xMin(), viewBounds_.yMin()};
  float contentMin[2] = {contentBounds_.xMin(), contentBounds_.yMin()};
  float viewSize[2] = {viewBounds_.width, viewBounds_.height};
  float contentSize[2] = {contentBounds_.width, contentBounds_.height};
  for (int a = 0; a < 2; ++a) {
    float hidden = contentSize[a] - viewSize[a];
    // Nothing is hidden, so dividing would fail or blow up; the answer is just one end or the
    // other.
    if (hidden <= 0.001f) {
      out[a] = viewMin[a] > contentMin[a] + 0.001f ? 1.0f : 0.0f;
    } else {
      // 0 shows the left or bottom end and 1 the right or top: content starting at -50 with 200
      // hidden, in a view starting at 0, gives 0.25. Past an elastic edge the value leaves 0..1.
      out[a] = (viewMin[a] - contentMin[a]) / hidden;
    }
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedAxis(p.x, 0);
  SetNormalizedAxis(p.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  float viewMin = axis == 0 ? viewBounds_.xMin() : viewBounds_.yMin();
  float contentMin = axis == 0 ? contentBounds_.xMin() : contentBounds_.yMin();
  float hidden = (axis == 0 ? contentBounds_.width - viewBounds_.width : contentBounds_.height - viewBounds_.height);
  // The inverse of normalizedPosition: value 0.25 with 200 hidden and the view at 0 puts the
  // content's lower edge at -50.
  float target = viewMin - value * hidden;
  Vec2 position = c->anchoredPosition();
  float change = target - contentMin;
  if (std::abs(change) > 0.01f) {
    position[axis] += change;
    c->SetAnchoredPosition(position);
    // Otherwise an old glide would carry the content away from the place just set.
    velocity_[axis] = 0;
    UpdateBounds();
  }
}

void ScrollRect::UpdateScrollbars() {
  // This call also refreshes the bounds that the lines below read.
  Vec2 position = normalizedPosition();
  Vec2 offset = CalculateOffset(Vec2(0));
  Vec2 view(viewBounds_.width, viewBounds_.height), content(contentBounds_.width, contentBounds_.height);
  Scrollbar* bars[2] = {horizontalScrollbar_.Get(), verticalScrollbar_.Get()};
  for (int a = 0; a < 2; ++a) {
    // A view of 100 over content of 400 gives a handle of 0.25; pulled 20 past an edge, it shrinks
    // to 0.2.
    if (!bars[a]) continue;
    // The handle shows how much of the content is in view.
    bars[a]->SetSize(content[a] > 0 ? std::clamp((view[a] - std::abs(offset[a])) / content[a], 0.0f, 1.0f) : 1.0f);
    // Notifying would come back through SetNormalizedAxis, which can move the content and stop its
    // glide.
    bars[a]->SetValueWithoutNotify(position[a]);
  }
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
  horizontalScrollbar_ = bar;
  // The old bar is disconnected first, so it no longer moves the content; passing null just
  // detaches it.
  horizontalBar_.Disconnect();
  if (bar) horizontalBar_ = bar->onValueChanged().Add([this](float v) { SetNormalizedAxis(v, 0); });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
  verticalScrollbar_ = bar;
  verticalBar_.Disconnect();
  if (bar) verticalBar_ = bar->onValueChanged().Add([this](float v) { SetNormalizedAxis(v, 1); });
}

void ScrollRect::OnDisable() {
  // Keeps a drag or glide cut short by disabling from resuming when the object is enabled again.
  dragging_ = false;
  velocity_ = Vec2(0);
}

}  // namespace engine::ui
