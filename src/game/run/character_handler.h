#pragma once

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/singleton_behaviour.h"
#include "engine/core/object.h"

namespace game {

class CharacterMover;
class LevelItem;

/// Where a spring's jump began and which spring threw the blob.
struct SpringPoint {
  float x = 0;
  engine::Handle<LevelItem> spring;
};

/// Spawns and owns the running blob of the level scene. For now it hands
/// out the current blob and what the items leave with it; spawning,
/// starting and restarting come with the run.
class CharacterHandler : public engine::Behaviour {
 public:
  /// The scene's handler, found by a scene-wide search on first use.
  static CharacterHandler* Instance() { return engine::FindSingleton<CharacterHandler>(engine::SingletonSearch::All); }

  CharacterMover* ActualCharacter() const { return actualCharacter.Get(); }

  engine::Handle<CharacterMover> actualCharacter;
  std::optional<SpringPoint> springPoint;
  int Coins = 0;
};

}  // namespace game
