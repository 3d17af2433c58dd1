/*
 * Scrolls a mesh's texture while a boost is on and brings it back to rest afterwards. The state
 * controller's event reaches LightSpeed, which sets `speeding`; Update then advances `offset`, and
 * EaseBack takes it over when the boost ends.
 */
#include "game/run/offset_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "game/level/game_state_controller.h"

namespace game {
namespace {

// The fraction above the floor, so negative values wrap too: -0.25 gives 0.75.
float Wrapped(float v) { return v - std::floor(v); }

}  // namespace

engine::Material* OffsetScroller::Mat() {
  auto* mesh = GetComponent<engine::MeshRenderer>();
  return mesh ? &mesh->material() : nullptr;
}

void OffsetScroller::OnEnable() {
  // Held while enabled only: a scroller that is gone hears no more boosts.
  if (GameStateController* state = GameStateController::Instance()) {
    lightSpeed_ = state->OnLightSpeedPickUp().Add(this, &OffsetScroller::LightSpeed);
  }
}

void OffsetScroller::OnDisable() { lightSpeed_.Disconnect(); }

void OffsetScroller::Start() { Mat(); }

void OffsetScroller::Update() {
  // Set before the `speeding` test, so shaders get the direction at rest as well.
  engine::Shader::SetGlobalFloat(kRunningDirection, static_cast<float>(direction));
  if (!speeding) return;
  offset += engine::Time::deltaTime() * speed * static_cast<float>(direction);
  if (engine::Material* mat = Mat()) mat->SetTextureOffset({Wrapped(offset), mat->textureOffset().y});
}

void OffsetScroller::LightSpeed(bool entering) {
  speeding = entering;
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(kLightSpeed, entering);
  // An ease still running would write `offset` against Update during a new boost.
  StopRoutine(easing_);
  // Starting from the wrapped offset keeps the way back under one repeat: 7.25 eases from 0.25.
  if (!entering && gameObject().activeInHierarchy()) easing_ = StartRoutine(EaseBack(Wrapped(offset)));
}

engine::Routine OffsetScroller::EaseBack(float from) {
  for (float t = 0; t < kEaseBack;) {
    t += engine::Time::deltaTime();
    offset = from + (0 - from) * std::min(1.0f, t / kEaseBack);
    if (engine::Material* mat = Mat()) mat->SetTextureOffset({offset, mat->textureOffset().y});
    co_await engine::NextFrame{};
  }
}

}  // namespace game
