#pragma once

namespace engine {
class Collider2D;
}  // namespace engine

namespace game {

class CharacterMover;

/// Whether a collider is one of the running blob's: its object is tagged
/// CharacterMover::kPlayerTag.
bool IsPlayerCollider(const engine::Collider2D& collider);
/// The blob a collider tagged "Player" belongs to (the CharacterMover on the
/// collider's object), or null for any other collider.
CharacterMover* PlayerBlob(const engine::Collider2D& collider);

}  // namespace game
