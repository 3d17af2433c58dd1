/*
 * Both tests go by the tag on the collider's object: a tagged object without a CharacterMover
 * passes the first yet gives null from the second.
 */
#include "game/items/player_contact.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/run/character_mover.h"

namespace game {

bool IsPlayerCollider(const engine::Collider2D& collider) {
  return collider.gameObject().CompareTag(CharacterMover::kPlayerTag);
}

CharacterMover* PlayerBlob(const engine::Collider2D& collider) {
  return IsPlayerCollider(collider) ? collider.gameObject().GetComponent<CharacterMover>() : nullptr;
}

}  // namespace game
