#pragma once

#include "engine/core/event.h"
#include "engine/ui/raw_image.h"
#include "game/foundation/transition_effect_handler.h"

namespace game {

/// Shows the ink transition's render texture. Hidden until the first
/// transition; from then on it stays visible until an ink-out has ended, so
/// the ink stays on screen from the end of an ink-in through the scene load
/// until the new scene has let it flow out.
class TransitionImage : public engine::ui::RawImage {
 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnTransitionStateChanged(TransitionType type, bool transitioning);

  engine::ScopedConnection stateChange_;
};

}  // namespace game
