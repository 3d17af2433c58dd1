#include "game/foundation/gui_camera.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace game {
namespace {

engine::Handle<GuiCamera> gInstance;

}  // namespace

GuiCamera* GuiCamera::Instance() {
  if (!gInstance) gInstance = engine::FindObjectOfType<GuiCamera>(true);
  return gInstance.Get();
}

void GuiCamera::Awake() {
  gInstance = this;
  guiCamera = GetComponent<engine::Camera>();
}

}  // namespace game
