#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/singleton_behaviour.h"
#include "game/level/run_links.h"

namespace game {

/// The in-game HUD's owner. The items and the run's state tell it when a
/// run counter changed; until the HUD's texts exist there is nothing to
/// redraw.
class UIHandler : public engine::Behaviour, public IRunCounterView {
 public:
  /// The scene's HUD, found by a scene-wide search on first use.
  static UIHandler* Instace() { return engine::FindSingleton<UIHandler>(engine::SingletonSearch::All); }

  /// Redraws the run counters (coins, liquids, DNA).
  void UpdateTexts() override { ++textUpdates_; }
  int textUpdates() const { return textUpdates_; }

 private:
  int textUpdates_ = 0;
};

}  // namespace game
