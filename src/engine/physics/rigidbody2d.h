#pragma once

#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/transform.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsSystem;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D {
  /// A force in newtons, applied over the next step.
  Force,
  /// An instant change of momentum.
  Impulse,
};

/// A 2D body. The colliders on its object and on children without a body of
/// their own move with it. Each physics step an awake dynamic or kinematic
/// body writes its pose to the transform; a transform moved by code (its own
/// or a parent's) teleports the body before the next step or query. Deactivating the object (or disabling the
/// component) takes the body out of the simulation, delivering the contact
/// exits at once; reactivating puts it back as it was.
/// Setters may be called at any time outside the physics step.
class Rigidbody2D : public Behaviour, private TransformObserver {
 public:
  using ComponentClassOwner = Rigidbody2D;
  static constexpr ComponentClass kComponentClass{&Behaviour::kComponentClass};

  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  /// Kinematic when true, dynamic when false.
  void SetIsKinematic(bool kinematic);

  /// Multiplies the global gravity for this body (negative: it falls up).
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  /// Linear velocity in units per second.
  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Mass in kilograms (default 1), spread over the colliders' area.
  float mass() const { return mass_; }
  void SetMass(float mass);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  /// A body that is not simulated neither moves nor touches nor is found by
  /// queries.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  /// The body's world position and rotation (degrees).
  Vec2 position() const;
  float rotation() const;
  /// Dynamic bodies only.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  /// Moves the body to `position` during the next step, sweeping through
  /// what lies between (a static body jumps there). The velocity it had is
  /// kept afterwards.
  void MovePosition(Vec2 position);
  bool IsAwake() const;

 protected:
  void OnEnable() final;
  void OnDisable() final;
  /// Hands its colliders over to the next body up, or makes them static.
  void OnDestroy() final;

 private:
  friend class Collider2D;
  friend class PhysicsSystem;

  /// Creates the Box2D body on first need, at the transform's pose.
  b2Body* EnsureBody();
  bool ShouldSimulate() const;
  void ApplyMass();
  /// Enables or disables the Box2D body; exits of a body that leaves the
  /// simulation are delivered at once.
  void ApplySimulated();
  /// Removes the Box2D body; the colliders are detached and returned.
  std::vector<Collider2D*> DestroyBody();
  /// Lists the body for the next `SyncBeforeStep`.
  void OnTransformChanged() override;
  /// Before each step and query: follow a transform moved by code; before a
  /// step (`dt` > 0) also start a move.
  void SyncBeforeStep(float dt);
  /// True while the transform or a move waits for `SyncBeforeStep`.
  bool HasPendingSync() const { return poseChanged_ || moveTarget_.has_value(); }
  /// After each step: end a move, write the pose of a body that may have
  /// moved to the transform.
  void WriteBack();

  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float gravityScale_ = 1;
  Vec2 velocity_{0};           // used until the body exists
  float angularVelocity_ = 0;  // radians per second, likewise
  float mass_ = 1;
  bool freezeRotation_ = false;
  bool simulated_ = true;
  std::optional<Vec2> moveTarget_;
  std::optional<Vec2> velocityBeforeMove_;

  PhysicsSystem* system_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  bool poseChanged_ = false;        // the transform moved since the body followed it
  bool awakeAfterLastStep_ = false;  // a body that falls asleep still moved in that step
  int systemIndex_ = -1;
  int queueIndex_ = -1;  // listed by the system while HasPendingSync()
};

}  // namespace engine
