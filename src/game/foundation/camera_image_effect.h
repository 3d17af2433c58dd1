#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

namespace game {

/// A full-screen pass through `mat` that the camera of its own object
/// applies to what it rendered, on the way to its output, while this is
/// enabled. `mat` may be replaced at any time; the camera takes the new one
/// before it renders its next frame.
class CameraImageEffect : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Material> mat;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply();
  void Withdraw();

  engine::Handle<engine::Camera> cam;
  std::shared_ptr<engine::Material> applied_;
  engine::ScopedConnection preRender_;
};

}  // namespace game
