#include "game/items/hover.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace game {

void Hover::Start() {
  baseY_ = transform().localPosition().y;
  phase_ = transform().position().x * 0.9f;
  // The swing is read from the clock, so one that slept picks it up in step.
  if (engine::Renderer* picture = GetComponent<engine::Renderer>()) {
    shown_ = picture->onBecameVisible().Add([this] { SetSleeping(false); });
    hidden_ = picture->onBecameInvisible().Add([this] { SetSleeping(true); });
    SetSleeping(!picture->isVisible());
  }
}

void Hover::Update() {
  constexpr float kTau = 6.2831853f;
  engine::Vec3 p = transform().localPosition();
  p.y = baseY_ + amplitude * std::sin(kTau * engine::Time::time() / period + phase_);
  transform().SetLocalPosition(p);
}

}  // namespace game
