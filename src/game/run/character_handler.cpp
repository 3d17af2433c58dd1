#include "game/run/character_handler.h"

#include "engine/core/game_object.h"
#include "game/run/character_mover.h"

namespace game {

CharacterHandler* CharacterHandler::Instance() {
  static engine::Handle<CharacterHandler> instance;
  if (!instance) instance = engine::FindObjectOfType<CharacterHandler>(true);
  return instance.Get();
}

}  // namespace game
