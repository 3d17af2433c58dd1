#include "game/items/wheel_rotating.h"

#include "engine/core/game_object.h"
#include "game/items/player_contact.h"
#include "game/run/character_mover.h"

namespace game {

void WheelRotating::FixedUpdate() { gameObject().transform().Rotate({0, 0, speed}); }

void WheelRotating::OnTriggerEnter2D(engine::Collider2D& other) {
  if (CharacterMover* blob = PlayerBlob(other)) blob->Die(true, false, true);
}

}  // namespace game
