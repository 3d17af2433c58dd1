/*
 * Drives a button's scale from pointer events: a press sets it at once, a release starts a timer
 * that Update runs out.
 */
#include "game/menus/press_pop.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/selectable.h"

namespace game {

void PressPop::OnPointerDown(engine::ui::PointerEventData&) {
  auto* control = GetComponent<engine::ui::Selectable>();
  if (control && !control->IsInteractable()) return;
  pressed_ = true;
  released_ = -1;
  SetScale(kPressedScale);
}

void PressPop::OnPointerUp(engine::ui::PointerEventData&) {
  // A release counts only after an accepted press.
  if (!pressed_) return;
  pressed_ = false;
  released_ = 0;
}

// A button hidden mid-press gets no more updates, so full size is set at once.
void PressPop::OnDisable() {
  pressed_ = false;
  released_ = -1;
  SetScale(1);
}

void PressPop::Update() {
  if (released_ < 0) return;
  released_ += engine::Time::unscaledDeltaTime();
  float t = released_ / kReleaseSeconds;
  if (t >= 1) {
    released_ = -1;
    SetScale(1);
    return;
  }
  // Out of the press, a little past full size and back.
  float overshoot = std::sin(t * 3.14159265f) * 0.06f;
  // Halfway, at t = 0.5: 0.93 + 0.035 + 0.06 = 1.025.
  SetScale(kPressedScale + (1 - kPressedScale) * t + overshoot);
}

void PressPop::SetScale(float scale) { transform().SetLocalScale(engine::Vec3(scale, scale, 1)); }

}  // namespace game
