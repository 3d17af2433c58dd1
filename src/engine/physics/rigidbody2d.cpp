/*
 * Keeps a Box2D body and the object's transform in agreement, in both directions. Settings live in
 * fields until EnsureBody copies them into a new body; later setters pass changes on to it. A
 * transform change only marks the pose and queues this object. SyncBeforeStep then teleports the
 * body or starts a move, and after the step WriteBack ends the move and copies the pose to the
 * transform. Colliders in colliders_ hang on the body, so they are detached before it is
 * destroyed.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/pose2d.h"

namespace engine {
namespace {

// Degrees per radian: multiply to leave Box2D's radians, divide to return to them.
constexpr float kDegrees = 180.0f / b2_pi;

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() { DestroyBody(); }

void Rigidbody2D::OnEnable() {
  if (!EnsureBody()) return;
  ApplySimulated();
  // Colliders that woke before this body existed sit on static bodies.
  for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>()) {
    // Leaves alone colliders without a system, those already here and those for which FindBody
    // names another body.
    if (c->system_ && c->body_ != this && c->FindBody() == this) c->Attach();
  }
}

void Rigidbody2D::OnDisable() { ApplySimulated(); }

void Rigidbody2D::OnDestroy() {
  // The range is evaluated once, so the old body is gone and its colliders are detached before the
  // first is attached again. Inactive or dying ones stay detached.
  for (Collider2D* c : DestroyBody()) {
    if (c->isActiveAndEnabled() && !c->IsDestroying()) c->Attach();
  }
}

std::vector<Collider2D*> Rigidbody2D::DestroyBody() {
  // OnDestroy and the destructor both come here; the second call finds no body and returns an
  // empty list.
  if (!body_ || !system_) return {};
  // A copy, so the loop holds if Detach edits colliders_, and the list can still be returned.
  auto attached = colliders_;
  for (Collider2D* c : attached) c->Detach();
  // Box2D destroys the fixtures left on a body along with it, so the colliders have to let go
  // first.
  system_->world().DestroyBody(body_);
  body_ = nullptr;
  transform().RemoveObserver(*this);
  system_->Unregister(*this);
  system_ = nullptr;
  return attached;
}

// Returns null while there is no current physics system, so callers must test the result. The
// fields are kept, and a later call can still create the body from them.
b2Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  PhysicsSystem* system = PhysicsSystem::Current();
  if (!system) return nullptr;
  system_ = system;
  Pose2D pose = Pose2D::Of(transform());
  b2BodyDef def;
  def.type = ToB2(type_);
  def.position = pose.position;
  def.angle = pose.angle;
  def.linearVelocity = ToB2(velocity_);
  def.angularVelocity = angularVelocity_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = freezeRotation_;
  def.enabled = ShouldSimulate();
  // The body keeps this raw address, so the component must not move in memory while the body
  // lives.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = system->world().CreateBody(&def);
  system->Register(*this);
  transform().AddObserver(*this);
  poseChanged_ = false;
  ApplyMass();
  return body_;
}

bool Rigidbody2D::ShouldSimulate() const {
  return simulated_ && enabled() && gameObject().activeInHierarchy() && !IsDestroying();
}

void Rigidbody2D::ApplySimulated() {
  if (!body_) return;
  bool on = ShouldSimulate();
  // Setting the state it already has does nothing, so exits are delivered only when an enabled
  // body is switched off.
  if (body_->IsEnabled() == on) return;
  body_->SetEnabled(on);
  if (on) return;
  auto attached = colliders_;
  for (Collider2D* c : attached) system_->contacts().DeliverEndedOf(*c, this);
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  // Box2D takes a mass of zero or less as 1 kg; the small floor keeps such a body nearly
  // weightless instead.
  float mass = std::max(mass_, 1e-4f);
  // Keep the shape's spread of mass, scaled to the mass asked for.
  float centerSq = b2Dot(data.center, data.center);
  float inertia = data.I - data.mass * centerSq;
  if (data.mass > 0) data.I = inertia * (mass / data.mass) + mass * centerSq;
  data.mass = mass;
  body_->SetMassData(&data);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type_ == type) return;
  type_ = type;
  if (!body_) return;
  body_->SetType(ToB2(type));
  // SetType recomputes the mass from the shapes' densities, which would lose the mass asked for.
  ApplyMass();
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (!body_) return;
  body_->SetGravityScale(scale);
  // A sleeping body would otherwise ignore the new gravity until something else woke it.
  body_->SetAwake(true);
}

Vec2 Rigidbody2D::velocity() const { return body_ ? ToVec2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
  return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * kDegrees;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  // Box2D would still turn a body without inertia that is given a spin.
  angularVelocity_ = freezeRotation_ ? 0 : degreesPerSecond / kDegrees;
  if (body_) body_->SetAngularVelocity(angularVelocity_);
}

void Rigidbody2D::SetMass(float mass) {
  mass_ = mass;
  ApplyMass();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (!body_) return;
  body_->SetFixedRotation(freeze);
  // SetFixedRotation also resets the mass data, so the chosen mass is applied again.
  ApplyMass();
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  ApplySimulated();
}

Vec2 Rigidbody2D::position() const {
  // A transform moved by code wins until the next step catches up with it.
  if (!body_ || poseChanged_) return Vec2(transform().position());
  return ToVec2(body_->GetPosition());
}

float Rigidbody2D::rotation() const {
  if (!body_ || poseChanged_) return Pose2D::Of(transform()).angle * kDegrees;
  return body_->GetAngle() * kDegrees;
}

// Without a dynamic body the force is dropped, not stored for later. Passing true wakes a sleeping
// body.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Force) {
    body_->ApplyForceToCenter(ToB2(force), true);
  } else {
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  }
}

// Records the target for the next step, so a second call before that step replaces the first.
// Without a body, or with a static one, the transform is moved directly and keeps its z.
void Rigidbody2D::MovePosition(Vec2 position) {
  if (!body_ || type_ == RigidbodyType2D::Static) {
    transform().SetPosition(Vec3(position, transform().position().z));
    return;
  }
  moveTarget_ = position;
  system_->Queue(*this);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

// Several changes between two steps cost one teleport, as only the flag is set here. WriteBack's
// own writes to the transform arrive here too.
void Rigidbody2D::OnTransformChanged() {
  poseChanged_ = true;
  if (system_) system_->Queue(*this);
}

void Rigidbody2D::SyncBeforeStep(float dt) {
  if (!body_) return;
  // The teleport comes first, so a move in the same step is measured from the new place.
  if (poseChanged_) {
    Pose2D pose = Pose2D::Of(transform());
    body_->SetTransform(pose.position, pose.angle);
    // SetTransform does not wake a sleeping body, which could then hang unsupported where it was
    // put.
    if (type_ != RigidbodyType2D::Static) body_->SetAwake(true);
    poseChanged_ = false;
  }
  // A query passes no time, so the move keeps waiting; it also waits while the body is disabled.
  if (dt > 0 && moveTarget_ && body_->IsEnabled()) {
    b2Vec2 delta = ToB2(*moveTarget_) - body_->GetPosition();
    velocityBeforeMove_ = ToVec2(body_->GetLinearVelocity());
    if (delta.Length() < 0.9f * b2_maxTranslation) {
      // The speed that covers the distance in one step: 0.5 units with dt = 0.02 needs 25 units
      // per second.
      body_->SetLinearVelocity((1 / dt) * delta);
    } else {
      // Box2D caps the travel of one step: a long move is a jump.
      body_->SetTransform(ToB2(*moveTarget_), body_->GetAngle());
      body_->SetLinearVelocity(b2Vec2(0, 0));
      body_->SetAwake(true);
    }
    moveTarget_.reset();
  }
}

void Rigidbody2D::WriteBack() {
  if (!body_) return;
  if (velocityBeforeMove_) {
    // Replaces the speed that served the move, along with whatever collisions did to it during the
    // step.
    body_->SetLinearVelocity(ToB2(*velocityBeforeMove_));
    velocityBeforeMove_.reset();
  }
  if (body_->GetType() == b2_staticBody || !body_->IsEnabled()) return;
  // Box2D moves no body that sleeps through a whole step; one that falls
  // asleep during a step was awake after the one before (waking resets the
  // sleep timer).
  bool awake = body_->IsAwake();
  bool moved = awake || awakeAfterLastStep_;
  awakeAfterLastStep_ = awake;
  if (!moved) return;
  Pose2D now{body_->GetPosition(), body_->GetAngle()};
  Pose2D shown = Pose2D::Of(transform());
  // The body's angle can pass a full turn while the transform's stays within half a turn either
  // way. A body at 7 rad and a transform at about 0.717 differ by 2 pi, which remainder reduces to
  // about 0, so nothing is written.
  if (now.position == shown.position && std::abs(std::remainder(now.angle - shown.angle, 2 * b2_pi)) < 1e-6f) return;
  transform().SetPosition(Vec3(now.position.x, now.position.y, transform().position().z));
  // This replaces the whole rotation with a turn about z; a frozen body leaves the transform's
  // rotation alone.
  if (!freezeRotation_) transform().SetRotation(glm::angleAxis(now.angle, Vec3(0, 0, 1)));
  // The body is where its transform now says, and its shapes moved with it.
  poseChanged_ = false;
  // The writes above queued this body through OnTransformChanged; it stays queued only if a move
  // is still waiting.
  if (!moveTarget_) system_->Dequeue(*this);
  for (Collider2D* c : colliders_) system_->Dequeue(*c);
}

}  // namespace engine
