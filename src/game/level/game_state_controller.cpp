#include "game/level/game_state_controller.h"

namespace game {

void GameStateController::SetSceneMode(SceneMode mode) {
  mode_ = mode;
  // A copy: the view may hand in another one while it runs.
  if (SceneModeView view = modeView_) view(mode);
}

void GameStateController::CountPlatform() {
  ++ActualPlatforms;
  onPopulationChange_.Raise(static_cast<float>(ActualPlatforms));
}

}  // namespace game
