/*
 * Looks the cover up afresh on each call, keeping no pointer.
 */
#include "game/foundation/panel_camera_transition.h"

#include "engine/core/game_object.h"

namespace game {

PanelCameraTransition* PanelCameraTransition::Find() { return engine::FindObjectOfType<PanelCameraTransition>(); }

}  // namespace game
