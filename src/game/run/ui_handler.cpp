#include "game/run/ui_handler.h"

#include <cmath>

#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"

namespace game {

void UIHandler::SetStarPlatformNumbers(int platformCount) {
  twoStarPlatformNumer = static_cast<int>(std::floor(static_cast<float>(platformCount - 1) * 0.75f));
  threeStarPlatfromNumber = platformCount - twoStarPlatformNumer - 1;
}

void UIHandler::OnEnable() {
  if (GameStateController* state = GameStateController::Instance()) {
    starting_ = state->OnGameStarting().Add(this, &UIHandler::RunStarting);
  }
}

void UIHandler::OnDisable() { starting_.Disconnect(); }

void UIHandler::RunStarting() {
  if (LevelManager* manager = LevelManager::Instance()) SetStarPlatformNumbers(manager->ActualLevel().numberOfPlatfroms);
}

}  // namespace game
