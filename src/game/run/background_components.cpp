/*
 * Drives a level background's motion, shader inputs and draw order, and tracks which background
 * and segment column are current. The background and the snapper both use the engine's per-type
 * singleton slots, but by opposite rules: a newer background evicts the older one, while the first
 * snapper keeps its slot. Each empties the slot on destruction only while it still holds that same
 * object.
 */
#include "game/run/background_components.h"

#include <typeindex>

#include "engine/core/game_object.h"
#include "engine/core/singleton_behaviour.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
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
  // Worked out from the two bases each frame, so no error builds up: with defY 5, mainCamDefY 2
  // and the camera at 3.5, y is 5 - (2 - 3.5) = 6.5.
  at.y = defY - (mainCamDefY - eye->transform().position().y);
  transform().SetPosition(at);
}

void BackgroundTiler::Start() {
  if (!composedBackground.Get()) composedBackground = GetComponent<engine::ui::Image>();
  engine::ui::Image* image = composedBackground.Get();
  if (!image) return;
  // Writing to the default material itself would reach whatever else draws with it, so an image
  // without a material gets a clone too.
  image->material = image->material ? image->material->Clone() : engine::Material::Default()->Clone();
}

void BackgroundTiler::Update() {
  engine::ui::Image* image = composedBackground.Get();
  if (!image || !image->material) return;
  // Speed multiplies the whole elapsed time, so changing it makes the picture jump: at 20 s, going
  // from 1 to 2 moves t from 30 to 60.
  const double t = (engine::Time::realtimeSinceStartup() + kStartingOffset) * speed;
  image->material->SetFloat(kScrollName, static_cast<float>(t));
}

void GroundTileShaderPos::LateUpdate() {
  const engine::Vec3 at = transform().position();
  // The value is global to all shaders, so with several of these the last to run in a frame wins.
  engine::Shader::SetGlobalVector(kTargetPos, engine::Vec4(at.x, at.y, 0, 0));
}

void MeshSortingOrder::SetSortingOrder(int order) {
  sortingOrder_ = order;
  if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->SetSortingOrder(order);
}

void MeshSortingOrder::Awake() { SetSortingOrder(sortingOrder_); }

BackGround* BackGround::Instance() {
  return static_cast<BackGround*>(engine::SingletonSlot(typeid(BackGround)).Get());
}

void BackGround::Start() {
  engine::Handle<engine::Behaviour>& slot = engine::SingletonSlot(typeid(BackGround));
  // The slot ends up holding this one whether the older one's OnDestroy runs before or after the
  // assignment below.
  if (engine::Behaviour* older = slot.Get(); older && older != this) engine::Destroy(&older->gameObject());
  slot = this;
}

void BackGround::OnDestroy() {
  engine::Handle<engine::Behaviour>& slot = engine::SingletonSlot(typeid(BackGround));
  if (slot.Get() == this) slot.Reset();
}

BackgroundSnapper* BackgroundSnapper::Instance() {
  return static_cast<BackgroundSnapper*>(engine::SingletonSlot(typeid(BackgroundSnapper)).Get());
}

void BackgroundSnapper::Awake() {
  engine::Handle<engine::Behaviour>& slot = engine::SingletonSlot(typeid(BackgroundSnapper));
  // A later snapper is not promoted when the first is destroyed, since it checks the slot only
  // here.
  if (!slot.Get()) slot = this;
}

void BackgroundSnapper::Start() {
  engine::GameObject* first = segments.empty() ? nullptr : segments.front().Get();
  const auto* sprite = first ? first->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (sprite) segemntHeight = sprite->worldBounds().height;
}

void BackgroundSnapper::OnDestroy() {
  engine::Handle<engine::Behaviour>& slot = engine::SingletonSlot(typeid(BackgroundSnapper));
  if (slot.Get() == this) slot.Reset();
}

}  // namespace game
