#include "game/items/hover.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void Hover::Start() {
  baseY_ = transform().localPosition().y;
  phase_ = transform().position().x * 0.9f;
}

void Hover::Update() {
  constexpr float kTau = 6.2831853f;
  engine::Vec3 p = transform().localPosition();
  p.y = baseY_ + amplitude * std::sin(kTau * engine::Time::time() / period + phase_);
  transform().SetLocalPosition(p);
}

}  // namespace game
