/*
 * Supplies the picture shown on the finish tube's quad. Start creates the texture, makes it the
 * tube camera's target and the quad's main texture, and leaves the camera off. ShowRide switches
 * the camera, and while it is on, Update fits its zoom and the quad to the main camera.
 */
#include "game/run/tube_suck_camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "game/level/game_state_controller.h"

namespace game {

int TubeSuckCamera::TextureWidth(int screenWidth, int screenHeight) {
  // A 1920 x 1080 screen gives 910 columns, as 512 times the ratio is 910.2 and the fraction is
  // dropped. The inner max avoids dividing by zero, the outer one keeps at least one column.
  return std::max(1, static_cast<int>(static_cast<float>(screenWidth) / static_cast<float>(std::max(1, screenHeight)) *
                                      kTextureHeight));
}

void TubeSuckCamera::Start() {
  renderTexture_ = engine::RenderTexture::Create(
      TextureWidth(engine::Screen::width(), engine::Screen::height()), kTextureHeight);
  engine::Camera* tube = tubeSuckCamera.Get();
  if (tube) tube->SetTargetTexture(renderTexture_);
  if (engine::Renderer* quad = cameraQuad.Get(); quad && renderTexture_) {
    quad->material().SetTexture("_MainTex", renderTexture_);
  }
  if (tube) tube->SetEnabled(false);
}

void TubeSuckCamera::OnEnable() {
  // Left on, the ride of a finished run would stay over every later try.
  if (GameStateController* state = GameStateController::Instance()) {
    starting_ = state->OnGameStarting().Add([this] { ShowRide(false); });
  }
}

void TubeSuckCamera::OnDisable() { starting_.Disconnect(); }

void TubeSuckCamera::ShowRide(bool on) {
  if (engine::Camera* tube = tubeSuckCamera.Get()) tube->SetEnabled(on);
}

void TubeSuckCamera::Update() {
  engine::Camera* tube = tubeSuckCamera.Get();
  const engine::Camera* main = mainCamera.Get();
  if (!tube || !tube->enabled() || !main) return;
  const float size = main->orthographicSize();
  tube->SetOrthographicSize(size);
  if (engine::Renderer* quad = cameraQuad.Get()) {
    const float z = quad->transform().localScale().z;
    // The size is half the view's height: size 5 with aspect 2 gives a scale of 20 by 10.
    quad->transform().SetLocalScale({2 * size * tube->aspect(), 2 * size, z});
  }
}

void TubeSuckCamera::OnDestroy() {
  if (engine::Camera* tube = tubeSuckCamera.Get()) tube->SetTargetTexture(nullptr);
  renderTexture_.reset();
}

}  // namespace game
