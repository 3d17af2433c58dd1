#include "game/items/kill_on_contact.h"

#include "game/items/player_contact.h"
#include "game/run/character_mover.h"

namespace game {

void KillOnContact::OnTriggerEnter2D(engine::Collider2D& other) {
  if (CharacterMover* blob = PlayerBlob(other)) blob->Die(true, evenWithHelmet, true);
}

}  // namespace game
