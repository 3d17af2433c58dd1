#include "game/level/game_state_controller.h"

#include "engine/core/game_object.h"

namespace game {

GameStateController* GameStateController::Instance() {
  static engine::Handle<GameStateController> instance;
  if (!instance) instance = engine::FindObjectOfType<GameStateController>(true);
  return instance.Get();
}

void GameStateController::CountPlatform() {
  ++ActualPlatforms;
  OnPopulationChange.Raise(static_cast<float>(ActualPlatforms));
}

}  // namespace game
