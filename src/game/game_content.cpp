#include "game/game_content.h"

namespace game {

void RegisterGameContent() {
  // Scenes and templates register here as the game's subsystems arrive.
}

}  // namespace game
