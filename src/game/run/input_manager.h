#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/singleton_behaviour.h"

namespace game {

/// The level scene's input gate: the running blob acts on the player's
/// touches only while it is open. The in-level tutorial closes and opens it.
class InputManager : public engine::Behaviour {
 public:
  /// The scene's gate, found by a scene-wide search on first use; null
  /// without one, and then input counts as open.
  static InputManager* Instance() { return engine::FindSingleton<InputManager>(engine::SingletonSearch::All); }
  /// Whether the touches reach the blob; true without a gate.
  static bool IsInputEnabled() {
    const InputManager* gate = Instance();
    return !gate || gate->inputEnabled;
  }

  bool inputEnabled = true;
};

}  // namespace game
