#include "game/items/hazard_motion.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"

namespace game {
namespace {

constexpr float kTau = 6.2831853f;

}  // namespace

void HazardMotion::Awake() {
  home_ = transform().localPosition();
  if (!target) target = gameObject().GetComponent<engine::SpriteRenderer>();
  if (target) colour_ = target->color();
}

void HazardMotion::Update() {
  // Only what a camera shows moves: a moving shape costs the physics a rebuild.
  if (target && !target->isVisible()) return;
  const float t = engine::Time::time();
  const float phase = transform().position().x * 0.6f;
  switch (kind) {
    case Kind::Poke: {
      const float out = 0.5f - 0.5f * std::cos(t * kTau / std::max(speed, 0.05f) + phase);
      transform().SetLocalPosition(home_ + engine::Vec3(0, amount * out * out, 0));
      break;
    }
    case Kind::Flicker: {
      if (!target) return;
      // Two waves out of step give an uneven crackle rather than a steady blink.
      const float w = std::sin(t * kTau / std::max(speed, 0.05f) + phase) * std::sin(t * 17.0f + phase * 3);
      const float k = w > 0.2f ? 1.0f : amount;
      target->SetColor(engine::Color(colour_.r * k, colour_.g * k, colour_.b * k, colour_.a));
      break;
    }
    case Kind::Spin:
      transform().SetLocalEulerAngles(engine::Vec3(0, 0, std::fmod(t * speed, 360.0f)));
      break;
  }
}

}  // namespace game
