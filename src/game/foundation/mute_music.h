#pragma once

#include "engine/core/behaviour.h"

namespace game {

/// The logic of a mute toggle over the listener's volume. The UI layer sets
/// the toggle to IsMuted() when the control is created and calls Mute with
/// the toggle's state when it changes.
class MuteMusic : public engine::Behaviour {
 public:
  /// Whether the toggle shows on: exactly when the listener's volume is 0.
  static bool IsMuted();
  /// Flips the listener's volume (1 minus it) when it disagrees with the
  /// toggle: silent and the toggle off, or sounding and the toggle on.
  void Mute(bool toggleOn);
};

}  // namespace game
