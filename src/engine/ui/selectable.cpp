/*
 * Derives one state from the hover, press and selection flags and from whether input is allowed,
 * then tints the target graphic to match. The event handlers change a flag and call RefreshState,
 * which starts a fade only if the state or the target changed or an instant refresh was asked for.
 * Update repeats that check, so calling it without a change costs no new fade.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // Dropping the press keeps the control from looking pressed when it is turned on again. The
  // selection is given up only if this object holds it.
  if (!on) {
    isPointerDown_ = false;
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject()) {
      es->SetSelectedGameObject(nullptr);
    }
  }
  RefreshState(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

Selectable::SelectionState Selectable::ComputeState() const {
  // The order of the tests is the priority: a selected control under the pointer shows Selected,
  // and while held down it shows Pressed.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
  SelectionState next = ComputeState();
  Graphic* target = targetGraphic.Get();
  // A target set after the control was enabled takes the tint at once.
  if (target != tinted_.Get()) instant = true;
  if (next == state_ && !instant) return;
  // Recorded before the transition test, so the reported state stays right even when nothing is
  // tinted.
  state_ = next;
  tinted_ = target;
  if (transition != Transition::ColorTint || !target) return;
  Color c;
  switch (state_) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  // The multiplier scales alpha too: a disabled alpha of 0.5 with a multiplier of 2 gives 1.
  float m = colors.colorMultiplier;
  target->CrossFadeColor(Color(c.r * m, c.g * m, c.b * m, c.a * m), instant ? 0 : colors.fadeDuration);
}

void Selectable::OnEnable() { RefreshState(true); }

void Selectable::OnDisable() {
  // Only the flags are reset here; the state is worked out again by the instant refresh in
  // OnEnable.
  isPointerDown_ = isPointerInside_ = hasSelection_ = false;
  if (Graphic* target = targetGraphic.Get(); target && transition == Transition::ColorTint) {
    target->CrossFadeColor(Color(), 0);
  }
}

// Canvas groups above may change at any time.
void Selectable::Update() { RefreshState(false); }

void Selectable::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
  isPointerDown_ = true;
  RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // Not gated by IsInteractable, so a press that began before input was blocked still ends.
  isPointerDown_ = false;
  RefreshState(false);
}

void Selectable::OnPointerEnter(PointerEventData& e) {
  isPointerInside_ = true;
  RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData& e) {
  isPointerInside_ = false;
  RefreshState(false);
}

void Selectable::OnSelect(BaseEventData& e) {
  hasSelection_ = true;
  RefreshState(false);
}

void Selectable::OnDeselect(BaseEventData& e) {
  hasSelection_ = false;
  RefreshState(false);
}

}  // namespace engine::ui
