#pragma once

namespace game {

/// The one way the run's screens start a level over where it stands.
struct RunRestart {
  /// Zeroes the run, shows 0 platforms, sends the blob back to the level's
  /// start, keeps the best percent, resets the items and starts a fresh run
  /// (which raises the start and try events again); the checkpoints passed
  /// are forgotten.
  static void InPlace();
};

}  // namespace game
