#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

/// A control that raises `onClick` when the player taps it (press and
/// release over it without dragging) or presses Return while it is selected,
/// and only while it is interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  /// Raised at once, during the event system's pass, before Update; handlers
  /// run in the order they were added.
  Event<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 private:
  void Press();
};

}  // namespace engine::ui
