/*
 * Sends solid contacts and trigger entries through one check, which calls the blob's Die only
 * while this component is active and enabled.
 */
#include "game/items/kill_on_contact.h"

#include "engine/physics/collision2d.h"
#include "game/items/player_contact.h"
#include "game/run/character_mover.h"

namespace game {

void KillOnContact::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.collider) OnTriggerEnter2D(*collision.collider);
}

void KillOnContact::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!isActiveAndEnabled()) return;
  if (CharacterMover* blob = PlayerBlob(other)) blob->Die(true, evenWithHelmet, true);
}

}  // namespace game
