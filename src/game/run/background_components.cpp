#include "game/run/background_components.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/ui/image.h"

namespace game {

void backgroundCamera::ResetMainCamDefY() {
  if (const engine::Camera* eye = mainCam_.Get()) mainCamDefY = eye->transform().position().y;
}

void backgroundCamera::Start() {
  defY = transform().position().y;
  if (engine::Camera* main = engine::Camera::main()) mainCam_ = main;
  ResetMainCamDefY();
}

void backgroundCamera::LateUpdate() {
  const engine::Camera* eye = mainCam_.Get();
  if (!eye) return;
  engine::Vec3 at = transform().position();
  at.y = defY - (mainCamDefY - eye->transform().position().y);
  transform().SetPosition(at);
}

void BackgroundTiler::Start() {
  if (!composedBackground.Get()) composedBackground = GetComponent<engine::ui::Image>();
  engine::ui::Image* image = composedBackground.Get();
  if (!image) return;
  image->material = image->material ? image->material->Clone() : engine::Material::Default()->Clone();
}

void BackgroundTiler::Update() {
  engine::ui::Image* image = composedBackground.Get();
  if (!image || !image->material) return;
  const double t = (engine::Time::realtimeSinceStartup() + kStartingOffset) * speed;
  image->material->SetFloat(kScrollName, static_cast<float>(t));
}

void GroundTileShaderPos::LateUpdate() {
  const engine::Vec3 at = transform().position();
  engine::Shader::SetGlobalVector(kTargetPos, engine::Vec4(at.x, at.y, 0, 0));
}

void MeshSortingOrder::SetSortingOrder(int order) {
  sortingOrder_ = order;
  if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->SetSortingOrder(order);
}

void MeshSortingOrder::Awake() { SetSortingOrder(sortingOrder_); }

}  // namespace game
