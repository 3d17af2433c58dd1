/*
 * Turns Box2D's contacts, one per pair of fixture pieces, into a single enter, stay and exit per
 * pair of colliders. `BeginContact` and `EndContact` only note which contacts touch; `Deliver`
 * later compares that with what was already delivered and builds the events. `Run` queues them and
 * `Dispatch` sends each to both sides, where a callback may disable a collider and so come back in
 * through `DeliverEndedOf`. `index_` holds positions in `pairs_`, so dead pairs stay in place
 * until `Compact` removes them.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "engine/core/behaviour.h"
#include "engine/core/callback_guard.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/pose2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
namespace {

Collider2D* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

bool IsTrigger(const b2Contact* contact) {
  return contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
}

// Appends the contact's points with normals from `from` toward the other
// side, and returns the other side's velocity minus `from`'s.
Vec2 ReadContact(b2Contact* contact, const Collider2D* from, std::vector<ContactPoint2D>& points) {
  // Box2D's normal runs from fixture A to B, and A may be either collider, so normal and velocity
  // are both negated when `from` is B.
  bool flip = ColliderOf(contact->GetFixtureA()) != from;
  const b2Body* a = contact->GetFixtureA()->GetBody();
  const b2Body* b = contact->GetFixtureB()->GetBody();
  Vec2 velocity = ToVec2(b->GetLinearVelocity() - a->GetLinearVelocity());
  int count = contact->GetManifold()->pointCount;
  if (count > 0) {
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    Vec2 normal = ToVec2(world.normal) * (flip ? -1.0f : 1.0f);
    for (int i = 0; i < count; ++i) points.push_back({ToVec2(world.points[i]), normal, world.separations[i]});
  }
  return flip ? -velocity : velocity;
}

}  // namespace

std::size_t ContactTracker::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>()(k.a);
  h ^= std::hash<const void*>()(k.b) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h ^ static_cast<std::size_t>(k.trigger);
}

// The two colliders may be reported in either order; sorting them gives one key for both.
// `std::less` orders unrelated pointers, which a plain `<` need not.
ContactTracker::Key ContactTracker::MakeKey(const Collider2D* x, const Collider2D* y, bool trigger) {
  return std::less<const Collider2D*>()(x, y) ? Key{x, y, trigger} : Key{y, x, trigger};
}

ContactTracker::Pair* ContactTracker::Find(const Key& key) {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &pairs_[it->second];
}

void ContactTracker::BeginContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  Key key = MakeKey(a, b, IsTrigger(contact));
  Pair* pair = Find(key);
  if (!pair) {
    // A dead pair with the same key may still sit in `pairs_`; the new one is appended and the
    // index leads to it alone.
    index_[key] = pairs_.size();
    pairs_.push_back(Pair{key, a, a, b, {}, false, {false, false}, false, Vec2(0), {}});
    pair = &pairs_.back();
  }
  pair->touching.push_back(contact);
  // The enter reports the moment of first touch, so this is read now; by `Deliver` the step may
  // have changed the velocities.
  if (pair->touching.size() == 1 && !pair->delivered) {
    pair->beginPoints.clear();
    pair->beginVelocity = ReadContact(contact, pair->firstRaw, pair->beginPoints);
  }
}

void ContactTracker::EndContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  // An emptied pair is kept: if a rebuilt shape touches again before the next `Deliver`, it goes
  // on as a stay with no exit.
  if (Pair* pair = Find(MakeKey(a, b, IsTrigger(contact)))) std::erase(pair->touching, contact);
}

// Points add up over the contacts, while the velocity is overwritten: each contact joins the same
// two bodies.
void ContactTracker::Measure(const Pair& pair, std::vector<ContactPoint2D>& points, Vec2& velocity) const {
  for (b2Contact* contact : pair.touching) velocity = ReadContact(contact, pair.firstRaw, points);
}

ContactTracker::Event ContactTracker::MakeEvent(Kind kind, const Pair& pair) const {
  Event event{kind, pair.key, pair.first, pair.second, nullptr, nullptr, Vec2(0), {}, {true, true}};
  if (kind == Kind::Exit) std::copy(pair.heard, pair.heard + 2, event.heard);
  if (Collider2D* c = pair.first.Get()) event.firstBody = c->attachedRigidbody();
  if (Collider2D* c = pair.second.Get()) event.secondBody = c->attachedRigidbody();
  return event;
}

void ContactTracker::Deliver() {
  std::vector<Event> events;
  // Events are gathered first and sent after the loop and `Compact`, so no callback runs while
  // `pairs_` is being walked.
  for (Pair& pair : pairs_) {
    if (pair.dead) continue;
    if (!pair.touching.empty()) {
      Event event = MakeEvent(pair.delivered ? Kind::Stay : Kind::Enter, pair);
      if (pair.delivered) {
        Measure(pair, event.points, event.velocity);
      } else {
        event.points = pair.beginPoints;
        event.velocity = pair.beginVelocity;
        pair.delivered = true;
      }
      events.push_back(std::move(event));
    } else {
      // A touch that began and ended between two deliveries was never entered, so it goes without
      // an exit.
      if (pair.delivered) events.push_back(MakeEvent(Kind::Exit, pair));
      Kill(pair);
    }
  }
  Compact();
  Run(std::move(events));
}

void ContactTracker::Run(std::vector<Event> events) {
  queue_.insert(queue_.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
  // A call made from inside a callback returns here; the outer loop rereads the size and reaches
  // its events after those already waiting.
  if (running_) return;
  running_ = true;
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    Event event = std::move(queue_[i]);  // taken out: callbacks may add to the queue
    Dispatch(event);
  }
  queue_.clear();
  running_ = false;
}

void ContactTracker::DeliverEndedOf(const Collider2D& collider, Rigidbody2D* formerBody) {
  std::vector<Event> events;
  for (Pair& pair : pairs_) {
    if (pair.dead || !pair.touching.empty() || (pair.key.a != &collider && pair.key.b != &collider)) continue;
    if (pair.delivered) {
      // `Detach` has already cleared the collider's body, so the event would say null; the
      // caller's former body is put back on its side.
      Event event = MakeEvent(Kind::Exit, pair);
      (pair.firstRaw == &collider ? event.firstBody : event.secondBody) = formerBody;
      events.push_back(std::move(event));
    }
    Kill(pair);
  }
  Run(std::move(events));
}

void ContactTracker::Forget(const Collider2D& collider) {
  for (Pair& pair : pairs_) {
    if (!pair.dead && (pair.key.a == &collider || pair.key.b == &collider)) Kill(pair);
  }
}

// Callers skip dead pairs: killing one twice would erase the index entry of a newer pair with the
// same key.
void ContactTracker::Kill(Pair& pair) {
  pair.dead = true;
  index_.erase(pair.key);
}

void ContactTracker::Compact() {
  // Most steps end no pair; rebuilding the index each step would cost an
  // allocation per touching pair.
  if (std::erase_if(pairs_, [](const Pair& p) { return p.dead; }) == 0) return;
  // Removal shifts later pairs down: with position 1 of three gone, position 2 becomes 1, so the
  // old entries are wrong.
  index_.clear();
  for (std::size_t i = 0; i < pairs_.size(); ++i) index_[pairs_[i].key] = i;
}

void ContactTracker::Dispatch(const Event& event) {
  // Both colliders exist while a pair lives: a freed collider forgets its
  // pairs, a removed one gets its exits before it goes.
  if (!event.first || !event.second) return;
  for (int side = 0; side < 2; ++side) {
    if (event.kind == Kind::Exit) {
      if (!event.heard[side]) continue;
    } else {
      // A callback may have ended the pair already, and sent its exit.
      Pair* pair = Find(event.key);
      if (!pair) return;
      // Set before the callback: if the first side disables a collider in its enter, the queued
      // exit goes to that side alone, and the second hears neither.
      if (event.kind == Kind::Enter) pair->heard[side] = true;
    }
    Notify(event, side == 0);
  }
}

void ContactTracker::Notify(const Event& event, bool toFirst) {
  Collider2D* own = (toFirst ? event.first : event.second).Get();
  Collider2D* other = (toFirst ? event.second : event.first).Get();
  if (!own || !other) return;
  Rigidbody2D* ownBody = (toFirst ? event.firstBody : event.secondBody).Get();
  Collision2D collision;
  collision.collider = other;
  collision.otherCollider = own;
  collision.rigidbody = (toFirst ? event.secondBody : event.firstBody).Get();
  collision.otherRigidbody = ownBody;
  // Stored from first to second; the receiver sees them from the other side.
  float sign = toFirst ? -1.0f : 1.0f;
  // With a stored velocity of (3, 0) and normal of (1, 0), the first side gets (3, 0) and (-1, 0),
  // the second (-3, 0) and (1, 0).
  collision.relativeVelocity = event.velocity * -sign;
  collision.contacts = event.points;
  for (ContactPoint2D& p : collision.contacts) p.normal *= sign;

  // The collider's object hears first, then its body's object if that is another one. Handles,
  // because a callback may destroy either.
  std::vector<Handle<GameObject>> receivers{&own->gameObject()};
  if (ownBody && &ownBody->gameObject() != &own->gameObject()) receivers.emplace_back(&ownBody->gameObject());
  for (const Handle<GameObject>& receiver : receivers) {
    GameObject* object = receiver.Get();
    if (!object || object->IsDestroying() || !object->activeInHierarchy()) continue;
    // Listed up front: a behaviour added by one of these callbacks does not hear this event.
    std::vector<Handle<Behaviour>> behaviours;
    for (Behaviour* b : object->GetComponents<Behaviour>()) behaviours.emplace_back(b);
    for (const Handle<Behaviour>& handle : behaviours) {
      Behaviour* b = handle.Get();
      // An earlier callback may have destroyed or deactivated the receiver.
      if (!b || b->IsDestroying() || !BehaviourCalls::IsAwake(*b) || !object->activeInHierarchy()) continue;
      bool trigger = event.key.trigger;
      switch (event.kind) {
        case Kind::Enter:
          CallbackGuard::Run(trigger ? "OnTriggerEnter2D" : "OnCollisionEnter2D", *b, [&] {
            trigger ? BehaviourCalls::OnTriggerEnter2D(*b, *other) : BehaviourCalls::OnCollisionEnter2D(*b, collision);
          });
          break;
        case Kind::Stay:
          CallbackGuard::Run(trigger ? "OnTriggerStay2D" : "OnCollisionStay2D", *b, [&] {
            trigger ? BehaviourCalls::OnTriggerStay2D(*b, *other) : BehaviourCalls::OnCollisionStay2D(*b, collision);
          });
          break;
        case Kind::Exit:
          CallbackGuard::Run(trigger ? "OnTriggerExit2D" : "OnCollisionExit2D", *b, [&] {
            trigger ? BehaviourCalls::OnTriggerExit2D(*b, *other) : BehaviourCalls::OnCollisionExit2D(*b, collision);
          });
          break;
      }
    }
  }
}

}  // namespace engine
