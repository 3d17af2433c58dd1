/*
 * Shared support for the physics tests: it builds simple static boxes and moving balls, steps a
 * headless engine at a fixed rate and records the contact callbacks. Each ContactLog made by one
 * fixture writes to the same call list, so the list keeps the order of callbacks across objects.
 * Tests create objects with Box and Ball, attach logs before the contacts they want to see, call
 * Steps and then inspect the list.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "support/recorder.h"
#include "support/test_engine.h"

namespace physics_test {

using testing_support::CallList;

/// Writes "<object>:<Callback>(<other object>)" for every contact callback
/// (stays only counted), and keeps what the enters saw.
class ContactLog : public engine::Behaviour {
 public:
  explicit ContactLog(std::shared_ptr<CallList> calls) : calls_(std::move(calls)) {}

  std::vector<engine::Vec2> enterNormals;
  std::vector<std::string> exitColliders;  // the other collider's object, read inside the exit
  int collisionStays = 0;
  int triggerStays = 0;

 protected:
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    Note("CollisionEnter", *c.collider);
    // One entry per CollisionEnter keeps this in step with the calls. A contact without points
    // stores a zero vector instead of reading a point that does not exist.
    enterNormals.push_back(c.contactCount() > 0 ? c.GetContact(0).normal : engine::Vec2(0));
  }
  void OnCollisionStay2D(const engine::Collision2D&) override { ++collisionStays; }
  void OnCollisionExit2D(const engine::Collision2D& c) override {
    Note("CollisionExit", *c.collider);
    exitColliders.push_back(c.collider->gameObject().name());
  }
  void OnTriggerEnter2D(engine::Collider2D& other) override { Note("TriggerEnter", other); }
  void OnTriggerStay2D(engine::Collider2D&) override { ++triggerStays; }
  void OnTriggerExit2D(engine::Collider2D& other) override {
    Note("TriggerExit", other);
    exitColliders.push_back(other.gameObject().name());
  }

 private:
  // Produces entries such as "Ball:CollisionEnter(Ground)". The name in brackets is that of the
  // object holding the other collider, which for a child collider is the child and not the body's
  // object.
  void Note(const char* what, const engine::Collider2D& other) {
    calls_->push_back(gameObject().name() + ":" + what + "(" + other.gameObject().name() + ")");
  }
  std::shared_ptr<CallList> calls_;
};

/// A headless engine stepping one physics step per frame.
struct PhysicsFixture {
  // 50 steps make one second, which the expected distances in the tests rely on.
  static constexpr double kStep = 0.02;

  // Declared first, so the engine exists before objects are made and is destroyed after the
  // fixture's own list pointer. Logs still alive at that point keep the list through their own
  // shared pointers.
  testing_support::TestEngine t;
  std::shared_ptr<CallList> calls = std::make_shared<CallList>();

  // The box gets no Rigidbody2D, so it stays where it is put unless a test moves it.
  engine::GameObject* Box(const std::string& name, engine::Vec2 at, engine::Vec2 size, bool trigger = false) {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetPosition(engine::Vec3(at, 0));
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }
  engine::GameObject* Ball(const std::string& name, engine::Vec2 at, float gravityScale = 1,
                           engine::Vec2 velocity = engine::Vec2(0)) {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetPosition(engine::Vec3(at, 0));
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(gravityScale);
    body->SetVelocity(velocity);
    go->AddComponent<engine::CircleCollider2D>();
    return go;
  }
  // The log belongs to the object, so the returned pointer must not be used once that object is
  // destroyed.
  ContactLog* Log(engine::GameObject* go) { return go->AddComponent<ContactLog>(calls); }
  void Steps(int n) { t.Step(n, kStep); }
};

}  // namespace physics_test
