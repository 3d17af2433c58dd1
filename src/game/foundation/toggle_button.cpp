/*
 * Steps through numbered states and switches their graphics to match. Clicks and submits share
 * `Toggle`, which does nothing until `Initialize` or `SetInteractable(true)` has made the button
 * interactable.
 */
#include "game/foundation/toggle_button.h"

#include "engine/core/game_object.h"

namespace game {
namespace {

void ShowAll(const ToggleButton::ToggleButtonState& state, bool visible) {
  for (const auto& graphic : state.graphics) {
    if (graphic) graphic->SetActive(visible);
  }
}

}  // namespace

void ToggleButton::Start() {
  if (autoInitialize) Initialize(startState);
}

void ToggleButton::Initialize(std::int32_t state) {
  startState = state;
  currentState_ = state;
  ShowState(state);
  interactable_ = true;
  ShowInteractable(true);
}

void ToggleButton::SetInteractable(bool interactable) {
  interactable_ = interactable;
  ShowInteractable(interactable);
  // Turning the button off hid the graphics of every state, so the current state's must be shown
  // again.
  if (interactable) ShowState(currentState_);
}

void ToggleButton::OnPointerClick(engine::ui::PointerEventData&) { Toggle(); }

void ToggleButton::OnSubmit(engine::ui::BaseEventData&) { Toggle(); }

void ToggleButton::Toggle() {
  if (!interactable_) return;
  std::int32_t next = currentState_ + 1;
  if (next >= numberOfStates) next = 0;
  currentState_ = next;
  if (onToggle) onToggle(next);
  // Reads `currentState_` again instead of using `next`, so a state set by the callback through
  // `Initialize` is the one shown.
  ShowState(currentState_);
}

void ToggleButton::ShowState(std::int32_t state) {
  // Bounded by both counts, so a list shorter than `numberOfStates` is not overrun.
  for (std::int32_t i = 0; i < numberOfStates && i < static_cast<std::int32_t>(states.size()); ++i) {
    ShowAll(states[i], i == state);
  }
}

void ToggleButton::ShowInteractable(bool interactable) {
  if (!interactable) {
    for (const ToggleButtonState& state : states) ShowAll(state, false);
  }
  ShowAll(deactivated, !interactable);
}

}  // namespace game
