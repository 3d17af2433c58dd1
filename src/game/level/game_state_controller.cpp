#include "game/level/game_state_controller.h"

namespace game {

void GameStateController::CountPlatform() {
  ++ActualPlatforms;
  OnPopulationChange.Raise(static_cast<float>(ActualPlatforms));
}

}  // namespace game
