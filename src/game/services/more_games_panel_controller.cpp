#include "game/services/more_games_panel_controller.h"

#include "engine/core/game_object.h"

namespace game {
namespace {

engine::Handle<MoreGamesPanelController> gInstance;

}  // namespace

MoreGamesPanelController* MoreGamesPanelController::Instance() {
  if (!gInstance) gInstance = engine::FindObjectOfType<MoreGamesPanelController>(true);
  return gInstance.Get();
}

void MoreGamesPanelController::Awake() {
  if (!gInstance) gInstance = this;
}

}  // namespace game
