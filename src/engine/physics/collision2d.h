#pragma once

#include <vector>

#include "engine/core/math_types.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

/// One point of a contact, in world units.
struct ContactPoint2D {
  Vec2 point{0};
  /// Points from the other collider toward the receiver.
  Vec2 normal{0};
  /// Negative while the shapes overlap.
  float separation = 0;
};

/// A contact as one receiver sees it: `collider` is the other side,
/// `otherCollider` the receiver's own. Valid only during the callback that
/// receives it.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  /// The other collider's body, or null when it is static.
  Rigidbody2D* rigidbody = nullptr;
  /// The receiver's own body, or null.
  Rigidbody2D* otherRigidbody = nullptr;
  /// The other body's velocity minus the receiver's (at the start of the
  /// contact for an enter, at the end of the step for a stay; zero on exit).
  Vec2 relativeVelocity{0};
  /// Empty on exit.
  std::vector<ContactPoint2D> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
  /// The other side's object: its body's object, else its collider's.
  GameObject& gameObject() const;
  Transform& transform() const;
};

}  // namespace engine
