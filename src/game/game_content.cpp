#include "game/game_content.h"

#include "game/foundation/localization_manager.h"
#include "game/foundation/messenger.h"

namespace game {

void RegisterGameContent() {
  // Scenes and templates register here as the game's subsystems arrive.
  Messenger::RegisterTemplate();
  LocalizationManager::RegisterTemplate();
}

}  // namespace game
