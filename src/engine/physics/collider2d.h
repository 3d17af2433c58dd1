#pragma once

#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object_pool.h"
#include "engine/core/transform.h"

struct b2AABB;
class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsSystem;
class Rigidbody2D;

/// A 2D collision shape on an object. It belongs to the nearest Rigidbody2D
/// on its object or a parent; without one it is static. Its shape lives in
/// the object's local space (scaled, rotated and moved with the transform),
/// shifted by `offset`. Query layer masks test the object's current layer;
/// contacts are not filtered by layer (the shape's Box2D category gets the
/// layer's bit, folded into Box2D's 16, when it is built).
///
/// Disabling the collider or deactivating its object removes the shape at
/// once and delivers the pending contact exits right away; enabling or
/// activating adds it back. Setters may be called at any time outside the
/// physics step (the step never runs user code); a change of shape rebuilds
/// it, and contacts that survive the rebuild carry on as stays. A transform
/// moved by code (its own or a parent's) moves the shape before the next
/// step or query.
class Collider2D : public Behaviour, private TransformObserver {
 public:
  using ComponentClassOwner = Collider2D;
  static constexpr ComponentClass kComponentClass{&Behaviour::kComponentClass};

  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  /// Shift of the shape in the object's local space.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  /// Surface friction (0 and up; two surfaces mix as the root of the product).
  float friction() const { return friction_; }
  void SetFriction(float friction);
  /// Restitution, 0 (no bounce) to 1 (elastic).
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  /// The world box around the shape; empty (size 0 at the object's position)
  /// while the collider takes no part in the simulation.
  Bounds bounds() const;
  /// The body the shape is attached to, or null when it is static.
  Rigidbody2D* attachedRigidbody() const { return body_; }
  /// True when the world point lies inside the shape (edges: never).
  bool OverlapPoint(Vec2 point) const;

  /// Places the shape's pieces in the body's frame and turns them into
  /// fixtures. Subclasses describe their shape through it.
  class ShapeBuilder {
   public:
    /// A convex outline of at most 8 vertices in the collider's local space
    /// (before the offset). Degenerate outlines are dropped.
    void AddPolygon(std::span<const Vec2> points);
    void AddCircle(Vec2 center, float radius);
    /// A two-sided segment.
    void AddEdge(Vec2 a, Vec2 b);

   private:
    friend class Collider2D;
    ShapeBuilder(Collider2D& collider, b2Body& body, const float affine[6]);
    Vec2 ToBody(Vec2 local) const;
    void Emit(const b2Shape& shape);

    Collider2D& collider_;
    b2Body& body_;
    const float* affine_;
  };

 protected:
  Collider2D() = default;
  /// Describes the shape; called on every (re)build.
  virtual void BuildShape(ShapeBuilder& builder) const = 0;
  /// Rebuilds the shape after a change of its parameters.
  void Rebuild();

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsSystem;
  friend class Rigidbody2D;

  /// The nearest body on this object or a parent that is not being destroyed.
  Rigidbody2D* FindBody() const;
  /// Attaches to the nearest body (or a static ground body) and builds.
  void Attach();
  /// Removes the shape, without delivering exits.
  void Detach();
  void DestroyFixtures();
  void BuildFixtures();
  /// Wakes the bodies near the shape, where it is now and where it was.
  /// Box2D leaves a sleeping body alone when a shape appears, moves or
  /// grows under it.
  void WakeAround(const b2AABB* former);
  /// The fat box around the fixtures; false when there are none.
  bool FixtureBox(b2AABB& out) const;
  /// Collider-local space to the current body's frame, as a 2x3 matrix.
  void ComputeAffine(float out[6]) const;
  b2Body* b2body() const;
  /// Lists the collider for the next `Sync`.
  void OnTransformChanged() override;
  /// Follows the transform if it changed since the last call.
  void Sync();

  bool isTrigger_ = false;
  Vec2 offset_{0};
  float friction_ = 0.4f;
  float bounciness_ = 0;

  PhysicsSystem* system_ = nullptr;  // set while attached
  Rigidbody2D* body_ = nullptr;
  b2Body* ground_ = nullptr;  // the static body carrying the shape when there is no body_
  PoolVector<b2Fixture*> fixtures_{PoolAllocator<b2Fixture*>(ObjectPool::Current())};
  float builtAffine_[6] = {};
  int systemIndex_ = -1;
  int queueIndex_ = -1;  // listed by the system: the transform changed since the last Sync
};

}  // namespace engine
