#pragma once

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/singleton_behaviour.h"
#include "engine/core/object.h"
#include "game/level/game_state_controller.h"

namespace game {

class CharacterMover;
class LevelItem;

/// Where a spring's jump began and which spring threw the blob.
struct SpringPoint {
  float x = 0;
  engine::Handle<LevelItem> spring;
};

/// Spawns and owns the running blob of the level scene. For now it hands
/// out the current blob and what the items leave with it, and starts the
/// editor's test runs; spawning and restarting come with the run.
class CharacterHandler : public engine::Behaviour {
 public:
  /// The scene's handler, found by a scene-wide search on first use.
  static CharacterHandler* Instance() { return engine::FindSingleton<CharacterHandler>(engine::SingletonSearch::All); }

  CharacterMover* ActualCharacter() const { return actualCharacter.Get(); }
  /// A test run from the editor: the blob's spawn moves to `position` and
  /// the run starts (GameStateController::StartGame), at once.
  void StartTest(engine::Vec3 position) {
    spawnPosition = position;
    if (GameStateController* state = GameStateController::Instance()) state->StartGame();
  }

  engine::Vec3 spawnPosition{0};

  engine::Handle<CharacterMover> actualCharacter;
  std::optional<SpringPoint> springPoint;
  int Coins = 0;
};

}  // namespace game
