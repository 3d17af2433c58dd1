/*
 * Stores the camera component of its own object on waking.
 */
#include "game/foundation/gui_camera.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace game {

void GuiCamera::OnAwake() {
  guiCamera = GetComponent<engine::Camera>();
}

}  // namespace game
