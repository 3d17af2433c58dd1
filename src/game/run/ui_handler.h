#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/singleton_behaviour.h"
#include "game/level/run_links.h"

namespace game {

/// The in-game HUD's owner. The items and the run's state tell it when a
/// run counter changed; until the HUD's texts exist there is nothing to
/// redraw. When a run starts it works out how many platforms the stars take.
class UIHandler : public engine::Behaviour, public IRunCounterView {
 public:
  /// The scene's HUD, found by a scene-wide search on first use.
  static UIHandler* Instace() { return engine::FindSingleton<UIHandler>(engine::SingletonSearch::All); }

  /// Redraws the run counters (coins, liquids, DNA).
  void UpdateTexts() override { ++textUpdates_; }
  int textUpdates() const { return textUpdates_; }

  /// The star thresholds of a level of `platformCount` platforms; set at
  /// every run start from the level's count.
  void SetStarPlatformNumbers(int platformCount);

  /// Platforms to touch for two stars: floor((count - 1) * 0.75).
  int twoStarPlatformNumer = 0;
  /// count - twoStarPlatformNumer - 1.
  int threeStarPlatfromNumber = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RunStarting();

  int textUpdates_ = 0;
  engine::ScopedConnection starting_;
};

}  // namespace game
