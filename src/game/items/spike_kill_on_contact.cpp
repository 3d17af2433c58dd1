/*
 * Kills on solid collisions only, not triggers; PlayerBlob filters out everything but the player,
 * so other bodies touch the spikes unharmed.
 */
#include "game/items/spike_kill_on_contact.h"

#include "engine/physics/collision2d.h"
#include "game/items/player_contact.h"
#include "game/run/character_mover.h"

namespace game {

void SpikeKillOnContact::OnCollisionEnter2D(const engine::Collision2D& collision) {
  CharacterMover* blob = PlayerBlob(*collision.collider);
  if (blob && !blob->currentlyInvincible) blob->Die(true, false, true);
}

}  // namespace game
