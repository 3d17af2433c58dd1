/*
 * Recognises the running blob's colliders and remembers which of them are inside one trigger.
 * Enter admits only colliders that pass IsCurrentBlob and reports the first; Exit removes them
 * again.
 */
#include "game/items/blob_contacts.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"

namespace game {

bool IsCurrentBlob(const engine::Collider2D& other) {
  if (!other.gameObject().CompareTag(CharacterMover::kPlayerTag)) return false;
  const CharacterHandler* handler = CharacterHandler::Instance();
  const CharacterMover* blob = handler ? handler->ActualCharacter() : nullptr;
  if (!blob) return false;
  const engine::Transform& body = blob->gameObject().transform();
  return other.gameObject().transform().IsChildOf(&body);
}

bool BlobContacts::Enter(engine::Collider2D& other) {
  if (!IsCurrentBlob(other)) return false;
  // A collider freed without its exit (a blob replaced on a restart) no longer counts.
  std::erase_if(inside_, [](const engine::Handle<engine::Collider2D>& c) { return !c; });
  // Read before the insert: the first collider of two finds the list empty and gives true, the
  // second gives false. Another true needs both to leave first.
  const bool entered = inside_.empty();
  if (std::find(inside_.begin(), inside_.end(), &other) == inside_.end()) inside_.emplace_back(&other);
  return entered;
}

void BlobContacts::Exit(engine::Collider2D& other) {
  // No blob check here, so a collider whose blob has since been replaced can still leave the list.
  std::erase_if(inside_, [&](const engine::Handle<engine::Collider2D>& c) { return !c || c == &other; });
}

}  // namespace game
