#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

/// Marks the camera that draws the UI, so that screens can map world
/// positions to the screen through it. The lab's screen ("LaborPanel", the
/// creator machine) will use it; nothing does yet.
class GuiCamera : public engine::Behaviour {
 public:
  engine::Handle<engine::Camera> guiCamera;

  /// The recorded one, else the first in the loaded scenes; null when none.
  static GuiCamera* Instance();

 protected:
  void Awake() override;
};

}  // namespace game
