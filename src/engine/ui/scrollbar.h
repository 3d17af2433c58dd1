#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class RectTransform;

/// A handle that slides along a track: `value` (0..1) is its place, `size`
/// (0..1) its length as a fraction of the track. Scroll views drive it and
/// listen to it.
class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Handle<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  /// 0: continuous; otherwise the value snaps to that many steps.
  int numberOfSteps = 0;
  /// Raised at once with the new value when it changes: from a drag (in the
  /// event system's pass, before Update) or from `SetValue`.
  Sink<float> onValueChanged() { return Sink(onValueChanged_); }

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s);

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  float PointerFraction(const PointerEventData& e) const;
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float value_ = 0;
  float size_ = 0.2f;
  float grabOffset_ = 0;  // where in the handle the drag took hold, as a fraction of the track
  Event<float> onValueChanged_;
};

}  // namespace engine::ui
