#include "game/run/ui_handler.h"

#include "engine/core/game_object.h"

namespace game {

UIHandler* UIHandler::Instace() {
  static engine::Handle<UIHandler> instance;
  if (!instance) instance = engine::FindObjectOfType<UIHandler>(true);
  return instance.Get();
}

}  // namespace game
