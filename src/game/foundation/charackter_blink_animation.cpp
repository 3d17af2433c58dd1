/*
 * Alternates two images as an eye: enabling shows the open one and starts a routine that waits a
 * random time and swaps them.
 */
#include "game/foundation/charackter_blink_animation.h"

#include "engine/ui/image.h"
#include "game/foundation/vector_extension.h"

namespace game {

void CharackterBlinkAnimation::OnEnable() {
  if (!activeEye || !deactiveEye) return;
  deactiveEye->SetEnabled(false);
  activeEye->SetEnabled(true);
  StartRoutine(Blink());
}

engine::Routine CharackterBlinkAnimation::Blink() {
  while (activeEye && deactiveEye) {
    bool open = activeEye->enabled();
    co_await engine::Seconds{VectorExtension::RandomVec(open ? engine::Vec2(0.75f, 2) : engine::Vec2(0.05f, 0.1f))};
    // Either image may have been destroyed during the wait.
    if (!activeEye || !deactiveEye) co_return;
    activeEye->SetEnabled(!open);
    deactiveEye->SetEnabled(open);
  }
}

}  // namespace game
