#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

/// Scales its object every frame to cover the main camera's view (a unit
/// quad becomes the size of the screen in world units). The screen's shape
/// is read once, when created.
class StretchToCameraSize : public engine::Behaviour {
 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Handle<engine::Camera> camera_;
  float aspect_ = 1;
};

}  // namespace game
