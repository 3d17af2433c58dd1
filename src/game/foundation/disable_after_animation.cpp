/*
 * Reads the length of the animator's current state on enabling and deactivates the object that
 * many seconds later.
 */
#include "game/foundation/disable_after_animation.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace game {

void DisableAfterAnimation::OnEnable() {
  auto* animator = GetComponent<engine::Animator>();
  if (!animator) return;
  // Read once, so a state entered later does not change the wait.
  float length = animator->GetCurrentAnimatorStateInfo(0).length;
  // A held state (speed 0) never ends.
  if (std::isfinite(length)) StartRoutine(DisableAfter(length));
}

engine::Routine DisableAfterAnimation::DisableAfter(float seconds) {
  co_await engine::Seconds{seconds};
  gameObject().SetActive(false);
}

}  // namespace game
