#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

/// A control that raises `onClick` when the player taps it (press and
/// release over it without dragging) or presses Return while it is selected,
/// and only while it is interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  /// Raised at once when the button is pressed: for a tap or Return in the
  /// event system's pass (the UI system's OnPreUpdate, before Update), else
  /// inside `Press`. Handlers run in the order they were added.
  Sink<> onClick() { return Sink(onClick_); }

  /// Presses the button as a tap would, at once: raises `onClick` while it is
  /// active and interactable, else does nothing. For code that presses on
  /// the player's behalf.
  void Press();

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 private:
  Event<> onClick_;
};

}  // namespace engine::ui
