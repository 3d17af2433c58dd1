#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine::ui {

class GraphicRaycaster;

/// One UI object under a pointer, as the raycasters report it.
struct RaycastResult {
  Handle<GameObject> gameObject;
  Handle<GraphicRaycaster> module;
  /// The sorting order of the canvas batch it draws in.
  int sortingOrder = 0;
  /// Its place in the frame's UI draw order: higher is drawn later, on top.
  int depth = -1;
  Vec2 screenPosition{0};

  bool isValid() const { return gameObject != nullptr; }
};

/// What every UI event carries. A handler may `Use` it to tell the event
/// system that it was dealt with.
struct BaseEventData {
  bool used = false;
  void Use() { used = true; }
};

/// A pointer (the mouse or a finger) as the event system tracks it, handed to
/// the pointer handlers. Positions are window pixels from the lower-left
/// corner. Valid only during the call; do not keep it.
struct PointerEventData : BaseEventData {
  int pointerId = 0;
  Vec2 position{0};
  /// Movement since the last frame.
  Vec2 delta{0};
  Vec2 pressPosition{0};
  /// Wheel movement this frame (scroll events only), in lines.
  Vec2 scrollDelta{0};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  /// The object under the pointer that got the enter event.
  Handle<GameObject> pointerEnter;
  /// The object that took the press (down handler, else click handler).
  Handle<GameObject> pointerPress;
  /// The object hit by the press, whether or not it took it.
  Handle<GameObject> rawPointerPress;
  /// The object receiving the drag events.
  Handle<GameObject> pointerDrag;
  bool eligibleForClick = false;
  /// A handler of the potential drag may clear it to start the drag at the
  /// first movement.
  bool useDragThreshold = true;
  bool dragging = false;
  bool held = false;
};

/// Handler interfaces: a component that implements one receives the event
/// when it is active and enabled. All are called by the event system on the
/// main thread, before the behaviours' Update; a handler may create, destroy
/// and (de)activate objects.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
/// A press and a release over the same object, with no drag in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
/// At the press, on the object that would receive a drag.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
/// On the object under the pointer where a drag ends.
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
/// The Return key while the object is selected.
class ISubmitHandler {
 public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit(BaseEventData& e) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& e) = 0;
};
/// Every frame while the object is selected, before the pointer events.
class IUpdateSelectedHandler {
 public:
  virtual ~IUpdateSelectedHandler() = default;
  virtual void OnUpdateSelected(BaseEventData& e) = 0;
};

}  // namespace engine::ui
