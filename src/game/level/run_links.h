#pragma once

#include "engine/core/math_types.h"

namespace game {

// The run's state lives on this floor; the character handler, the HUD and the
// checkpoints stand above it. They implement these and the game state
// controller finds them in the scene when it needs them, so nothing here
// holds on to them.

/// The character handler, as the run's state asks it for a fresh start.
class ICharacterSpawn {
 public:
  virtual ~ICharacterSpawn() = default;
  /// The next run start spawns a fresh blob.
  virtual void RestartCharacter() = 0;
  /// The next blob spawns at `position`, running left when `runningLeft`.
  virtual void MoveSpawnTo(engine::Vec3 position, bool runningLeft) = 0;
};

/// A checkpoint, as a continue finds it by the id a snapshot names.
class ICheckPointSpawn {
 public:
  virtual ~ICheckPointSpawn() = default;
  virtual int CheckPointID() const = 0;
  /// Where a continued run spawns under normal gravity.
  virtual engine::Vec3 SpawnPosition() const = 0;
  /// The top of the beam, the reference under inverted gravity.
  virtual engine::Vec3 TopPosition() const = 0;
};

/// The HUD's counters of the run.
class IRunCounterView {
 public:
  virtual ~IRunCounterView() = default;
  /// Shows the run's counters as they stand.
  virtual void UpdateTexts() = 0;
};

}  // namespace game
