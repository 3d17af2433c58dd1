#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"

namespace game {

/// A mute toggle over the listener's volume: when created it shows on
/// exactly when the volume is 0, and each change of the toggle on its object
/// calls Mute with the toggle's state.
class MuteMusic : public engine::Behaviour {
 public:
  /// Whether the toggle shows on: exactly when the listener's volume is 0.
  static bool IsMuted();
  /// Flips the listener's volume (1 minus it) when it disagrees with the
  /// toggle: silent and the toggle off, or sounding and the toggle on.
  void Mute(bool toggleOn);

 protected:
  void Awake() override;

 private:
  engine::ScopedConnection toggleChanged_;
};

}  // namespace game
