#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace game {

/// Glides a scroll view's content so that a chosen item sits at the view's
/// horizontal centre, over `lerpTime` seconds of unscaled time. The content
/// is anchored at the viewport's left edge; its vertical position ends at 0.
/// A drag by the player stops a glide without its callback.
class ScrollToCenter : public engine::Behaviour, public engine::ui::IBeginDragHandler {
 public:
  /// Starts centring `target` from the next frame on (this frame when called
  /// before Update); `callback` runs once the glide has ended. Ignored while
  /// a glide runs.
  void SnapTo(engine::ui::RectTransform* target, std::function<void()> callback = {});
  /// Whether a snap has been asked for and has not ended.
  bool Snaping() const { return inTrans_; }
  /// Whether the content is moving toward the target this frame.
  bool IsSelecting() const { return selecting_; }
  /// Stops the view and puts the content at (0, 0).
  void ResetPosition();

  void OnBeginDrag(engine::ui::PointerEventData& e) override;

  engine::Handle<engine::ui::RectTransform> viewPortTrarsform;
  float lerpTime = 0.1f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Handle<engine::ui::ScrollRect> scroll_;
  engine::Handle<engine::ui::RectTransform> scrollTransform_;
  engine::Handle<engine::ui::RectTransform> targetRect_;
  std::function<void()> finished_;
  float currentTime_ = 0;
  engine::Vec2 startpos_{0};
  engine::Vec2 centerpos_{0};
  bool snaping_ = false;
  bool inTrans_ = false;
  bool selecting_ = false;
};

}  // namespace game
