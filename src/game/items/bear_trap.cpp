#include "game/items/bear_trap.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/player_contact.h"
#include "game/run/character_mover.h"

namespace game {

void BearTrap::OnTriggerEnter2D(engine::Collider2D& other) {
  CharacterMover* blob = snapped_ ? nullptr : PlayerBlob(other);
  if (!blob) return;
  // Spent first: the death may destroy things, and a second collider of the
  // blob in the same step must find the trap already shut.
  snapped_ = true;
  blob->Die(true, false, true);
  if (auto* box = gameObject().GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
  if (auto* picture = gameObject().GetComponent<engine::SpriteRenderer>()) picture->SetSprite(activatedSprite);
}

}  // namespace game
