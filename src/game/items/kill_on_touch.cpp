/*
 * Finds the blob behind a collider and sends solid contacts and trigger entries alike into one
 * call of its Die.
 */
#include "game/items/kill_on_touch.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "game/run/character_mover.h"

namespace game {

CharacterMover* TouchingBlob(const engine::Collider2D& other) {
  const engine::GameObject& object = other.gameObject();
  // The tag is read on the collider's own object, so an untagged child of the blob does not count.
  if (!object.CompareTag(CharacterMover::kPlayerTag)) return nullptr;
  return object.GetComponentInParent<CharacterMover>();
}

void KillOnTouch::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.collider) OnTriggerEnter2D(*collision.collider);
}

void KillOnTouch::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!isActiveAndEnabled()) return;
  if (CharacterMover* blob = TouchingBlob(other)) blob->Die(true, evenWithHelmet, true);
}

}  // namespace game
