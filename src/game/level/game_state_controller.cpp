#include "game/level/game_state_controller.h"

namespace game {

void GameStateController::CountPlatform() {
  ++ActualPlatforms;
  onPopulationChange_.Raise(static_cast<float>(ActualPlatforms));
}

}  // namespace game
