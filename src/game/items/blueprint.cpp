/*
 * Adds one to the run's blueprints if there is a game state, and plays the sound either way.
 */
#include "game/items/blueprint.h"

#include "game/foundation/audio_config_database.h"
#include "game/level/game_state_controller.h"

namespace game {

void Blueprint::PickUp(GameStateController* state) {
  if (state) ++state->blueprint;
  PlaySound(&AudioConfigDatabase::bigCandyPickUpSound);
}

}  // namespace game
