/*
 * Restarts a run in place by calling three singletons in a fixed order, skipping any that is
 * absent.
 */
#include "game/screens/run_restart.h"

#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/run/character_handler.h"

namespace game {

void RunRestart::InPlace() {
  GameStateController* state = GameStateController::Instance();
  CharacterHandler* handler = CharacterHandler::Instance();
  if (state) {
    state->RestartValues();
    state->AnnouncePopulation();
  }
  // The spawn moves before the character restarts, so the restart finds it at the level's start.
  if (handler) {
    handler->MoveSpawnToStart();
    handler->RestartCharacter();
  }
  if (state) state->SaveLevelData(0, false);
  if (LevelManager* level = LevelManager::Instance()) level->RestartLevel(false);
  if (handler) handler->StartGame(false);
  if (state) state->cpData.alreadyActivatedCheckPointIDs.clear();
}

}  // namespace game
