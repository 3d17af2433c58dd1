#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace engine::ui {

class RectTransform;
class Scrollbar;

/// A view onto `content`, larger than the `viewport`, that the player drags,
/// flicks and scrolls with the wheel. Motion runs in LateUpdate on real time
/// (it keeps going while the game is paused). Disabling the component (or
/// clearing `horizontal` and `vertical`) stops the player moving it.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType {
    Unrestricted,
    /// Can be pulled past the edges and springs back.
    Elastic,
    /// Stops at the edges.
    Clamped,
  };

  Handle<RectTransform> content;
  /// Null: this object's own rectangle.
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// Seconds the content takes to spring back past an edge.
  float elasticity = 0.1f;
  /// Keeps moving after a flick, slowing by `decelerationRate` per second.
  bool inertia = true;
  float decelerationRate = 0.135f;
  /// Canvas units per wheel line.
  float scrollSensitivity = 40;
  /// Scrollbars that follow the content and move it when dragged (null:
  /// none).
  Scrollbar* horizontalScrollbar() const { return horizontalScrollbar_.Get(); }
  Scrollbar* verticalScrollbar() const { return verticalScrollbar_.Get(); }
  void SetHorizontalScrollbar(Scrollbar* bar);
  void SetVerticalScrollbar(Scrollbar* bar);
  /// Raised with the normalized position when the content has moved, from
  /// its LateUpdate.
  Sink<Vec2> onValueChanged() { return Sink(onValueChanged_); }

  /// Canvas units per second.
  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vec2(0); }
  bool isDragging() const { return dragging_; }

  /// 0 at the left (bottom) end of the content, 1 at the right (top) end.
  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  RectTransform* viewRect() const;
  void UpdateBounds();
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 position);
  void SetNormalizedAxis(float value, int axis);
  void UpdateScrollbars();
  Vec2 LocalCursor(Vec2 screen) const;

  Rect viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
  Vec2 velocity_{0};
  Vec2 pointerStartCursor_{0};
  Vec2 contentStartPosition_{0};
  Vec2 prevPosition_{0};
  bool dragging_ = false;
  bool scrolling_ = false;
  Handle<Scrollbar> horizontalScrollbar_, verticalScrollbar_;
  ScopedConnection horizontalBar_, verticalBar_;
  Event<Vec2> onValueChanged_;
};

}  // namespace engine::ui
