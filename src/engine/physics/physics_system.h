#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/math_types.h"

class b2Body;
class b2World;

namespace engine {

class Collider2D;
class ContactTracker;
class Rigidbody2D;

/// The 2D physics world over Box2D, driven by the loop: once per fixed step
/// (after the behaviours' FixedUpdate) it follows transforms moved by code,
/// runs one Box2D step, writes the bodies' poses back and then delivers the
/// contact callbacks. No step runs while the time scale is 0. Game code
/// reaches it through `Physics2D`.
class PhysicsSystem final : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  /// The running engine's physics system, or null.
  static PhysicsSystem* Current();

  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  /// Moves every body and static shape to its transform now.
  void SyncTransforms();

  void OnFixedStep() override;

  b2World& world() { return *world_; }
  /// The static body that carries every collider without a Rigidbody2D.
  b2Body& ground() { return *ground_; }
  ContactTracker& contacts() { return *contacts_; }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;

  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  void Register(Rigidbody2D& body);
  void Unregister(Rigidbody2D& body);
  template <class T>
  static void SwapRemove(std::vector<T*>& list, T& item);

  std::unique_ptr<ContactTracker> contacts_;
  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  bool queriesHitTriggers_ = true;
};

}  // namespace engine
