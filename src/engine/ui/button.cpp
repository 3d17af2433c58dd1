/*
 * Sends taps and submits through one guarded press, so both obey the same checks.
 */
#include "engine/ui/button.h"

namespace engine::ui {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Raise();
}

void Button::OnPointerClick(PointerEventData& e) { Press(); }

void Button::OnSubmit(BaseEventData& e) { Press(); }

}  // namespace engine::ui
