#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/physics/collision2d.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

/// Follows which pairs of colliders touch. Box2D reports fixture contacts
/// into it during the step (BeginContact/EndContact, which only record);
/// `Deliver` turns them into enter, stay and exit callbacks after the step.
/// A pair counts once however many pieces of the two shapes touch, and a
/// pair that stops and starts touching between two deliveries (a rebuilt
/// shape) simply stays. Callbacks go to every awake behaviour of the
/// receiving objects, enabled or not (so one may enable itself), and skip
/// objects that are inactive or being destroyed.
class ContactTracker final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  /// After a step: enters for new pairs, stays for lasting ones, exits for
  /// ended ones, to the behaviours of both sides. Callbacks may change the
  /// scene freely.
  void Deliver();
  /// Delivers at once the exits of `collider`'s pairs that no longer touch
  /// (its shape or body was just removed). `formerBody` is the body it was
  /// attached to, whose object hears the exit too.
  void DeliverEndedOf(const Collider2D& collider, Rigidbody2D* formerBody);
  /// Drops every pair of a collider that is being freed, without callbacks.
  void Forget(const Collider2D& collider);

 private:
  struct Key {
    const Collider2D* a;
    const Collider2D* b;
    bool trigger;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Pair {
    Key key;
    // `first` is fixture A of the first Box2D contact; normals point from
    // first to second.
    const Collider2D* firstRaw;
    Handle<Collider2D> first, second;
    std::vector<b2Contact*> touching;
    bool delivered = false;  // an enter went out and no exit yet
    bool heard[2] = {false, false};  // which sides the enter reached
    bool dead = false;
    // What the contact looked like when it began.
    Vec2 beginVelocity{0};  // second's body velocity minus first's
    std::vector<ContactPoint2D> beginPoints;
  };
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    Key key;
    Handle<Collider2D> first, second;
    Handle<Rigidbody2D> firstBody, secondBody;
    Vec2 velocity{0};
    std::vector<ContactPoint2D> points;
    bool heard[2] = {true, true};  // an exit goes only to the sides that heard the enter
  };

  static Key MakeKey(const Collider2D* x, const Collider2D* y, bool trigger);
  Pair* Find(const Key& key);
  void Kill(Pair& pair);
  void Compact();
  /// The live contact points and relative velocity of a touching pair.
  void Measure(const Pair& pair, std::vector<ContactPoint2D>& points, Vec2& velocity) const;
  Event MakeEvent(Kind kind, const Pair& pair) const;
  /// Dispatches the events in order. Events raised by the callbacks (a
  /// collider switched off inside one) wait for the current ones to finish,
  /// so that each behaviour hears an enter before its exit.
  void Run(std::vector<Event> events);
  void Dispatch(const Event& event);
  /// Calls one side's behaviours: those of its collider's object and of its
  /// body's object.
  void Notify(const Event& event, bool toFirst);

  std::vector<Pair> pairs_;  // in the order they began
  std::unordered_map<Key, std::size_t, KeyHash> index_;
  std::vector<Event> queue_;
  bool running_ = false;
};

}  // namespace engine
