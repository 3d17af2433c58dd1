#pragma once

#include "engine/core/behaviour.h"

namespace game {

/// Deactivates its object once the current animation state (first layer)
/// has played through, each time the object is enabled.
class DisableAfterAnimation : public engine::Behaviour {
 protected:
  void OnEnable() override;

 private:
  engine::Routine DisableAfter(float seconds);
};

}  // namespace game
