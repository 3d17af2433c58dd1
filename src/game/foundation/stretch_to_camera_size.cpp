/*
 * Reads the camera and the screen's shape on awake, then rescales every frame from the
 * orthographic size, which is half the view's height: size 5 at 1920 x 1080 gives about 17.8 by
 * 10.
 */
#include "game/foundation/stretch_to_camera_size.h"

#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"

namespace game {

void StretchToCameraSize::Awake() {
  camera_ = engine::Camera::main();
  if (engine::Screen::height() > 0) {
    aspect_ = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  }
}

void StretchToCameraSize::Update() {
  if (!camera_) return;
  float height = 2 * camera_->orthographicSize();
  engine::Transform& t = gameObject().transform();
  t.SetLocalScale(engine::Vec3(height * aspect_, height, t.localScale().z));
}

}  // namespace game
