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
/// (after the behaviours' FixedUpdate) it follows the transforms that changed
/// since the last step, runs one Box2D step, writes the poses of the bodies
/// that were awake back and then delivers the contact callbacks. No step runs
/// while the time scale is 0. Game code reaches it through `Physics2D`.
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
  /// Moves every body and shape whose transform changed to it now.
  void SyncTransforms();

  void OnFixedStep() override;

  b2World& world() { return *world_; }
  ContactTracker& contacts() { return *contacts_; }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;

  /// A static body to carry the shapes of a collider without a Rigidbody2D
  /// (in world space); give it back with `ReleaseGround`.
  b2Body* AcquireGround();
  void ReleaseGround(b2Body* ground);
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  void Register(Rigidbody2D& body);
  void Unregister(Rigidbody2D& body);
  /// Lists a registered collider or body to follow its transform before the
  /// next step or query; listing twice does nothing.
  void Queue(Collider2D& collider);
  void Queue(Rigidbody2D& body);
  void Dequeue(Collider2D& collider);
  void Dequeue(Rigidbody2D& body);
  /// Empties the lists; `dt` > 0 also starts the bodies' moves for a step.
  void FollowTransforms(float dt);
  /// `index` names the item's field that keeps its place in `list`.
  template <class T>
  static void Add(std::vector<T*>& list, T& item, int T::*index);
  template <class T>
  static void Remove(std::vector<T*>& list, T& item, int T::*index);

  std::unique_ptr<ContactTracker> contacts_;
  std::unique_ptr<b2World> world_;
  // Static shapes share a few bodies: one each would cost Box2D a visit per
  // body every step, all on one would make removing a shape slow.
  struct Ground {
    b2Body* body;
    int users;
  };
  std::vector<Ground> grounds_;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  // What changed since the last step: a long level is thousands of still
  // shapes, and visiting each of them every step would cost more than the
  // step itself.
  std::vector<Collider2D*> queuedColliders_;
  std::vector<Rigidbody2D*> queuedBodies_;
  bool queriesHitTriggers_ = true;
};

}  // namespace engine
