/*
 * Keeps one material registered with the camera while enabled: before each render `Apply` compares
 * `mat` with `applied_` and swaps the pass only when they differ, and disabling disconnects that
 * hook before withdrawing the pass.
 */
#include "game/foundation/camera_image_effect.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace game {

void CameraImageEffect::OnEnable() {
  cam = GetComponent<engine::Camera>();
  if (!cam) return;
  preRender_ = cam->onPreRender().Add([this](engine::Camera&) { Apply(); });
  Apply();
}

void CameraImageEffect::OnDisable() {
  preRender_.Disconnect();
  Withdraw();
}

void CameraImageEffect::Apply() {
  if (applied_ == mat) return;
  Withdraw();
  if (cam && mat) {
    cam->AddImageEffect(mat);
    applied_ = mat;
  }
}

void CameraImageEffect::Withdraw() {
  if (cam && applied_) cam->RemoveImageEffect(applied_.get());
  applied_.reset();
}

}  // namespace game
