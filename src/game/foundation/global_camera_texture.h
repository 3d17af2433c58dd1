#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

/// Renders the camera of its own object into a texture of its pixel size
/// halved `downSize` times and publishes that texture as the global shader
/// texture `_globalTextureName`, so that any material can sample it. Each
/// enabling makes a fresh texture (`GenerateRT`) and drops the old one.
class GlobalCameraTexture : public engine::Behaviour {
 public:
  int downSize = 0;
  std::string _globalTextureName;

  void GenerateRT();

 protected:
  explicit GlobalCameraTexture(std::string globalTextureName) : _globalTextureName(std::move(globalTextureName)) {}
  void OnEnable() override { GenerateRT(); }

 private:
  engine::Handle<engine::Camera> cam;
};

/// The camera behind refracting materials ("_GlobalRefractionTex").
class ReflectionCamera : public GlobalCameraTexture {
 public:
  ReflectionCamera() : GlobalCameraTexture("_GlobalRefractionTex") {}
};

/// The camera behind the tutorial's highlight materials ("_GlobalTutorialTex").
class TutorialCamera : public GlobalCameraTexture {
 public:
  TutorialCamera() : GlobalCameraTexture("_GlobalTutorialTex") {}
};

}  // namespace game
