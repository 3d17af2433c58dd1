#pragma once

#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

/// Marks the camera that draws the UI, so that screens can map world
/// positions to the screen through it. The lab's screen ("LaborPanel", the
/// creator machine) will use it. The first to wake is the instance; a later
/// one stays, unrecorded.
class GuiCamera : public engine::SingletonBehaviour<GuiCamera, engine::SingletonRules{
    .duplicate = engine::SingletonDuplicate::Keep}> {
 public:
  engine::Handle<engine::Camera> guiCamera;

  /// The recorded one, else the first in the loaded scenes; null when none.
  static GuiCamera* Instance() { return FindInstance(); }

 protected:
  void OnAwake() override;
};

}  // namespace game
