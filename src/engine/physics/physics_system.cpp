/*
 * Keeps a Box2D world in step with the scene. A fixed step moves the queued bodies and colliders
 * to their transforms, steps the world, writes poses back and delivers contacts, in that order.
 * Queries reach the same catching-up through SyncTransforms, with no time passing. Components sit
 * in lists and store their own place in them, so registering and queuing take no search.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

}  // namespace

template <class T>
void PhysicsSystem::Add(std::vector<T*>& list, T& item, int T::*index) {
  // An index of -1 means not listed, so adding twice does nothing.
  if (item.*index >= 0) return;
  item.*index = static_cast<int>(list.size());
  list.push_back(&item);
}

template <class T>
void PhysicsSystem::Remove(std::vector<T*>& list, T& item, int T::*index) {
  if (item.*index < 0) return;
  auto at = static_cast<std::size_t>(item.*index);
  // Fills the gap with the last item, so order is not kept: removing A from [A, B, C] leaves [C,
  // B] with C at index 0. If the item is itself the last, the line after writes its old index, so
  // -1 must be set at the end.
  list[at] = list.back();
  list[at]->*index = static_cast<int>(at);
  list.pop_back();
  item.*index = -1;
}

// contacts_ is declared before world_ and so destroyed after it; the world holds only a raw
// pointer to its listener.
PhysicsSystem::PhysicsSystem()
    : contacts_(std::make_unique<ContactTracker>()), world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
  world_->SetContactListener(contacts_.get());
}

PhysicsSystem::~PhysicsSystem() {
  // Components that outlive the world must not touch it.
  world_->SetContactListener(nullptr);
  // The world frees its bodies and fixtures once this destructor body has run, so the components'
  // pointers to them are cleared first.
  for (Collider2D* c : colliders_) {
    c->transform().RemoveObserver(*c);
    c->system_ = nullptr;
    c->ground_ = nullptr;
    c->fixtures_.clear();
    c->systemIndex_ = -1;
    c->queueIndex_ = -1;
  }
  for (Rigidbody2D* b : bodies_) {
    b->transform().RemoveObserver(*b);
    b->system_ = nullptr;
    b->body_ = nullptr;
    b->systemIndex_ = -1;
    b->queueIndex_ = -1;
  }
}

PhysicsSystem* PhysicsSystem::Current() {
  return Engine::HasInstance() ? Engine::Instance().GetSystem<PhysicsSystem>() : nullptr;
}

Vec2 PhysicsSystem::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsSystem::SetGravity(Vec2 gravity) {
  world_->SetGravity(b2Vec2(gravity.x, gravity.y));
  // Sleeping bodies would not notice the change.
  for (Rigidbody2D* b : bodies_) {
    if (b->body_) b->body_->SetAwake(true);
  }
}

void PhysicsSystem::SyncTransforms() { FollowTransforms(0); }

void PhysicsSystem::OnFixedStep() {
  float dt = Time::fixedDeltaTime();
  // Leaves before the queues are touched, so changes made while paused wait for the next step or
  // query.
  if (Time::timeScale() <= 0 || dt <= 0) return;
  FollowTransforms(dt);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  // Poses are written back before delivery so that callbacks see where the step left the bodies.
  // Delivery waits until Step has returned because Box2D locks its world during a step.
  for (Rigidbody2D* b : bodies_) b->WriteBack();
  contacts_->Deliver();
}

void PhysicsSystem::FollowTransforms(float dt) {
  // Following a transform touches only Box2D, so neither list grows here. A
  // body stays listed while its move waits for a step.
  std::size_t kept = 0;
  for (Rigidbody2D* b : queuedBodies_) {
    b->SyncBeforeStep(dt);
    if (b->HasPendingSync()) {
      // Bodies still waiting are packed to the front: if only B of [A, B, C] is pending, it moves
      // to slot 0. The stored index must follow, or a later Dequeue would remove the wrong entry.
      b->queueIndex_ = static_cast<int>(kept);
      queuedBodies_[kept++] = b;
    } else {
      b->queueIndex_ = -1;
    }
  }
  // Colliders follow after the bodies. The loop below relies on Sync taking its collider off the
  // queue; otherwise it would not end.
  queuedBodies_.resize(kept);
  while (!queuedColliders_.empty()) queuedColliders_.back()->Sync();
}

b2Body* PhysicsSystem::AcquireGround() {
  constexpr int kCollidersPerGround = 64;
  // Only the last ground in the list takes new users, so the 65th collider in a row opens a second
  // one.
  if (grounds_.empty() || grounds_.back().users >= kCollidersPerGround) {
    b2BodyDef def;  // static, at the origin
    grounds_.push_back({world_->CreateBody(&def), 0});
  }
  ++grounds_.back().users;
  return grounds_.back().body;
}

void PhysicsSystem::ReleaseGround(b2Body* ground) {
  auto it = std::find_if(grounds_.begin(), grounds_.end(), [&](const Ground& g) { return g.body == ground; });
  // An unknown body is ignored, and a ground is destroyed only when its last user gives it back.
  if (it == grounds_.end() || --it->users > 0) return;
  world_->DestroyBody(it->body);
  grounds_.erase(it);
}

void PhysicsSystem::Register(Collider2D& collider) { Add(colliders_, collider, &Collider2D::systemIndex_); }

void PhysicsSystem::Unregister(Collider2D& collider) {
  Remove(colliders_, collider, &Collider2D::systemIndex_);
  // The queue holds raw pointers too, so a component leaving the system must leave both lists.
  Dequeue(collider);
}

void PhysicsSystem::Register(Rigidbody2D& body) { Add(bodies_, body, &Rigidbody2D::systemIndex_); }

void PhysicsSystem::Unregister(Rigidbody2D& body) {
  Remove(bodies_, body, &Rigidbody2D::systemIndex_);
  Dequeue(body);
}

void PhysicsSystem::Queue(Collider2D& collider) { Add(queuedColliders_, collider, &Collider2D::queueIndex_); }
void PhysicsSystem::Queue(Rigidbody2D& body) { Add(queuedBodies_, body, &Rigidbody2D::queueIndex_); }
void PhysicsSystem::Dequeue(Collider2D& collider) { Remove(queuedColliders_, collider, &Collider2D::queueIndex_); }
void PhysicsSystem::Dequeue(Rigidbody2D& body) { Remove(queuedBodies_, body, &Rigidbody2D::queueIndex_); }

}  // namespace engine
