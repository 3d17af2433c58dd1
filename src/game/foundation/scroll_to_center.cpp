/*
 * Centres an item in two stages: SnapTo only records the request, and the next Update measures the
 * positions, then moves the content frame by frame until the time is up. Awake must have found the
 * scroll view's content, or Update does nothing.
 */
#include "game/foundation/scroll_to_center.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace game {

using engine::Vec2;
namespace ui = engine::ui;

void ScrollToCenter::Awake() {
  scroll_ = GetComponent<ui::ScrollRect>();
  if (scroll_) scrollTransform_ = scroll_->content;
}

void ScrollToCenter::SnapTo(ui::RectTransform* target, std::function<void()> callback) {
  // Until Update picks a request up, a newer one still replaces it together with its callback.
  if (snaping_) return;
  inTrans_ = true;
  targetRect_ = target;
  finished_ = std::move(callback);
}

void ScrollToCenter::Update() {
  ui::RectTransform* content = scrollTransform_.Get();
  if (!content) return;
  if (ui::RectTransform* target = targetRect_.Get()) {
    // Items just added or resized have stale positions until the layout is rebuilt, and the
    // measurement below reads them.
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    currentTime_ = 0;
    startpos_ = content->anchoredPosition();
    const engine::Transform& view = gameObject().transform();
    // An item 300 right of the content's origin in a viewport 400 wide gives -300 + 200 = -100,
    // which puts the item at 200, the centre.
    Vec2 d = Vec2(view.InverseTransformPoint(content->transform().position())) -
             Vec2(view.InverseTransformPoint(target->transform().position()));
    float halfView = viewPortTrarsform ? viewPortTrarsform->rect().width * 0.5f : 0;
    centerpos_ = Vec2(d.x + halfView, 0);
    targetRect_.Reset();
    snaping_ = true;
  }
  if (!snaping_) return;
  if (currentTime_ <= lerpTime) {
    content->SetAnchoredPosition(startpos_ + (centerpos_ - startpos_) * (currentTime_ / lerpTime));
    currentTime_ += engine::Time::unscaledDeltaTime();
    selecting_ = true;
  } else {
    content->SetAnchoredPosition(centerpos_);
    snaping_ = false;
    selecting_ = false;
    // The callback may snap again at once.
    inTrans_ = false;
    // The callback is moved out first, so a snap it starts can store a new one.
    if (auto done = std::move(finished_)) done();
  }
}

void ScrollToCenter::OnBeginDrag(ui::PointerEventData&) {
  snaping_ = false;
  inTrans_ = false;
}

void ScrollToCenter::ResetPosition() {
  if (scroll_) scroll_->StopMovement();
  if (scrollTransform_) scrollTransform_->SetAnchoredPosition(Vec2(0));
}

}  // namespace game
