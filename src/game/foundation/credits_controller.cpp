/*
 * Moves the scroll position by game time from 1, the top, towards 0, and holds still during a
 * drag.
 */
#include "game/foundation/credits_controller.h"

#include "engine/core/time.h"
#include "engine/ui/scroll_rect.h"

namespace game {

void CreditsController::OnEnable() {
  normalisedPos = 1;
  if (scroll) scroll->SetVerticalNormalizedPosition(1);
}

void CreditsController::Update() {
  if (onDrag || !scroll) return;
  normalisedPos -= engine::Time::deltaTime() * _speed;
  // Adding 1 instead of resetting keeps the overshoot: -0.01 becomes 0.99.
  if (normalisedPos < 0) normalisedPos += 1;
  scroll->SetVerticalNormalizedPosition(normalisedPos);
}

void CreditsController::OnDragBegin() { onDrag = true; }

void CreditsController::OnDragEnd() {
  if (scroll) normalisedPos = scroll->verticalNormalizedPosition();
  onDrag = false;
}

}  // namespace game
