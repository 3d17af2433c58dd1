#include "game/game_content.h"

#include "game/foundation/localization_manager.h"
#include "game/foundation/messenger.h"
#include "game/player/time_manager.h"

namespace game {

void RegisterGameContent() {
  // The game clock takes the device time before the first scene loads.
  TimeManager::Initialize();
  // Scenes and templates register here as the game's subsystems arrive.
  Messenger::RegisterTemplate();
  LocalizationManager::RegisterTemplate();
}

}  // namespace game
