#pragma once

#include <map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace engine::ui {

class UiSystem;

/// Turns the touches (the mouse is touch 0, so it acts on the UI only while
/// its button is held, like a finger), the Return key and the wheel into UI
/// events. Runs once per frame before the behaviours' Update: every
/// handler is called from there. The target of a pointer is the top-most
/// graphic under it among the enabled raycasters: the highest canvas sorting
/// order, then the one drawn last.
class EventSystem {
 public:
  explicit EventSystem(UiSystem& ui) : ui_(ui) {}

  /// The running engine's event system, or null.
  static EventSystem* current();
  /// Whether a pointer (any, or the one with `pointerId`) is over a UI
  /// graphic that takes raycasts, as of this frame's events. False while UI
  /// input is off.
  static bool IsPointerOverGameObject(int pointerId = -1);

  /// Switches all UI input on or off. Turning it off ends presses and drags
  /// under way (up, end-drag and exit events, no click).
  void SetInputEnabled(bool enabled);
  bool inputEnabled() const { return inputEnabled_; }
  /// Pixels a pointer must move from its press before a drag starts.
  float pixelDragThreshold = 10;

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  /// Deselects the current object and selects `object` (null: none).
  void SetSelectedGameObject(GameObject* object);

  /// All hits under `screenPoint`, top-most first.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
  /// Queues wheel movement (lines) for the next frame's events.
  void QueueScroll(Vec2 delta) { pendingScroll_ += delta; }

  /// UI system side: runs this frame's events.
  void Process();

 private:
  struct Pointer {
    PointerEventData data;
    bool active = false;  // seen this frame
  };
  void ProcessPointer(Pointer& p, Vec2 position, bool pressed, bool released);
  void Press(PointerEventData& e, GameObject* over);
  void Release(PointerEventData& e, GameObject* over);
  void Drag(PointerEventData& e);
  void EnterExit(PointerEventData& e, GameObject* over);
  void Cancel(PointerEventData& e);

  UiSystem& ui_;
  std::map<int, Pointer> pointers_;
  Handle<GameObject> selected_;
  Vec2 pendingScroll_{0};
  bool inputEnabled_ = true;
};

}  // namespace engine::ui
