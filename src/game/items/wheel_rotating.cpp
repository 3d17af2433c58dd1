/*
 * Turns an object by a fixed angle per physics step and kills the blob on trigger contact; without
 * a collider it sleeps while unseen and catches up on waking.
 */
#include "game/items/wheel_rotating.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/render/renderer.h"
#include "game/items/player_contact.h"
#include "game/run/character_mover.h"

namespace game {

void WheelRotating::Start() {
  // A turning collider is the hazard itself; a bare picture turns for the eye alone.
  if (GetComponent<engine::Collider2D>()) return;
  engine::Renderer* picture = GetComponent<engine::Renderer>();
  if (!picture) return;
  shown_ = picture->onBecameVisible().Add([this] { Show(true); });
  hidden_ = picture->onBecameInvisible().Add([this] { Show(false); });
  Show(picture->isVisible());
}

void WheelRotating::Show(bool shown) {
  // Already in the wanted state: a repeated call must not reset hiddenAt_ or add the missed turn
  // twice.
  if (shown != isSleeping()) return;
  if (!shown) {
    hiddenAt_ = engine::Time::fixedTime();
    SetSleeping(true);
    return;
  }
  const float step = engine::Time::fixedDeltaTime();
  // Hidden for 2 s at a step of 0.02, it missed 100 steps; at speed 4 that is 400 degrees, applied
  // as 40.
  const double missed = step > 0 ? std::round((engine::Time::fixedTime() - hiddenAt_) / step) : 0;
  gameObject().transform().Rotate({0, 0, static_cast<float>(std::fmod(missed * speed, 360.0))});
  SetSleeping(false);
}

void WheelRotating::FixedUpdate() { gameObject().transform().Rotate({0, 0, speed}); }

void WheelRotating::OnTriggerEnter2D(engine::Collider2D& other) {
  if (CharacterMover* blob = PlayerBlob(other)) blob->Die(true, false, true);
}

}  // namespace game
