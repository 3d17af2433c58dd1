#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {
class Collider2D;
}  // namespace engine

namespace game {

/// Whether `other` is one of the current blob's colliders: tagged "Player" and
/// on the object of the handler's ActualCharacter (or below it). A second
/// blob, a stray body or any other trigger is not.
bool IsCurrentBlob(const engine::Collider2D& other);

/// The current blob's colliders inside one trigger, so that the blob counts
/// as entering once however many of its colliders cross in one step.
class BlobContacts {
 public:
  /// True when `other` is the current blob's and none of its colliders was
  /// inside before: the blob has just entered.
  bool Enter(engine::Collider2D& other);
  void Exit(engine::Collider2D& other);
  void Clear() { inside_.clear(); }

 private:
  std::vector<engine::Handle<engine::Collider2D>> inside_;
};

}  // namespace game
