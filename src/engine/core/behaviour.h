#pragma once

#include <concepts>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/phase_list.h"
#include "engine/core/routine.h"

namespace engine {

class Collider2D;
struct Collision2D;

/// A component with a lifecycle. The engine calls, on the main thread:
/// - `Awake` once, when the object is first active in the hierarchy (for
///   objects built by a scene or a template: after the whole tree exists);
///   also for a behaviour that is not enabled.
/// - `OnEnable` / `OnDisable` each time the behaviour becomes enabled and
///   active in the hierarchy, or stops being so.
/// - `Start` once, at the start of the first frame after `Awake` in which the
///   behaviour is enabled and active, before its first `FixedUpdate`/`Update`.
///   Behaviours created during a frame start on the next one.
/// - `FixedUpdate` each physics step (0.02 s of game time; none while the
///   time scale is 0), before the step; then the contact callbacks, after it.
/// - `Update` each frame, then routines resume, then `LateUpdate`.
/// - `OnDestroy` at the end of the frame in which it or its object was
///   destroyed (after `OnDisable`), only if `Awake` ran.
/// - `OnApplicationPause(true)` when the app goes to the background (the
///   window is minimised or loses focus), `OnApplicationFocus` on every focus
///   change, `OnApplicationQuit` before the app closes.
/// Callbacks may create, activate and destroy objects freely.
///
/// A frame walks only the behaviours that take part in a phase: the empty
/// defaults of FixedUpdate, Update and LateUpdate tell the engine, the first
/// time they run, that this behaviour lacks that phase, so an override must
/// not call them. A behaviour with nothing to do for a while can sleep.
class Behaviour : public Component {
 public:
  using ComponentClassOwner = Behaviour;
  static constexpr ComponentClass kComponentClass{&Component::kComponentClass};

  Behaviour() { behaviour_ = this; }
  bool enabled() const { return enabled_; }
  /// Enabling or disabling calls OnEnable / OnDisable when the object is
  /// active. Routines keep running on a disabled behaviour.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  /// Starts a routine: its first segment runs now, inside this call. Refused
  /// (with a log line) when the object is not active in the hierarchy.
  RoutineHandle StartRoutine(Routine routine);
  /// Stops a routine of this behaviour; a finished or unknown one is ignored.
  /// Safe from inside the routine itself.
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  /// A sleeping behaviour gets no FixedUpdate, Update nor LateUpdate; all
  /// else goes on (contacts, routines, events, enabling). Meant for items that
  /// wait for something to happen (coming into view, a touch, a call) and
  /// wake themselves then. May be called from any callback: going to sleep
  /// holds from the next call it would have had; one woken during a phase
  /// still gets that phase's call if its turn has not yet passed.
  void SetSleeping(bool sleeping);
  bool isSleeping() const { return sleeping_; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults mark their phase as unused, so the behaviour leaves that
  // phase's list for good: an override must never call them.
  virtual void FixedUpdate() { lacks_ |= kFixedUpdatePhase; }
  virtual void Update() { lacks_ |= kUpdatePhase; }
  virtual void LateUpdate() { lacks_ |= kLateUpdatePhase; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}

  /// Contact callbacks, delivered after the physics step in which they
  /// happened, to the behaviours of both objects. Do not keep the references.
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionStay2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
  virtual void OnTriggerEnter2D(Collider2D& other) {}
  virtual void OnTriggerStay2D(Collider2D& other) {}
  virtual void OnTriggerExit2D(Collider2D& other) {}

 private:
  friend struct BehaviourCalls;
  friend class ObjectRegistry;
  friend class GameObject;
  friend class RoutineScheduler;
  friend class PhaseList;

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;   // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  int routineCount_ = 0;
  bool sleeping_ = false;
  std::uint8_t lacks_ = 0;    // phases whose empty default ran
  std::uint8_t listed_ = 0;   // phase lists that hold it
  std::uint64_t sequence_ = 0;  // creation order among behaviours, from 1
};

/// The engine's way in to the protected callbacks (physics, the loop, tests).
struct BehaviourCalls {
  static void Awake(Behaviour& b) { b.Awake(); }
  static void OnEnable(Behaviour& b) { b.OnEnable(); }
  static void Start(Behaviour& b) { b.Start(); }
  static void FixedUpdate(Behaviour& b) { b.FixedUpdate(); }
  static void Update(Behaviour& b) { b.Update(); }
  static void LateUpdate(Behaviour& b) { b.LateUpdate(); }
  static void OnDisable(Behaviour& b) { b.OnDisable(); }
  static void OnDestroy(Behaviour& b) { b.OnDestroy(); }
  static void OnApplicationPause(Behaviour& b, bool paused) { b.OnApplicationPause(paused); }
  static void OnApplicationFocus(Behaviour& b, bool focused) { b.OnApplicationFocus(focused); }
  static void OnApplicationQuit(Behaviour& b) { b.OnApplicationQuit(); }
  static void OnCollisionEnter2D(Behaviour& b, const Collision2D& c) { b.OnCollisionEnter2D(c); }
  static void OnCollisionStay2D(Behaviour& b, const Collision2D& c) { b.OnCollisionStay2D(c); }
  static void OnCollisionExit2D(Behaviour& b, const Collision2D& c) { b.OnCollisionExit2D(c); }
  static void OnTriggerEnter2D(Behaviour& b, Collider2D& other) { b.OnTriggerEnter2D(other); }
  static void OnTriggerStay2D(Behaviour& b, Collider2D& other) { b.OnTriggerStay2D(other); }
  static void OnTriggerExit2D(Behaviour& b, Collider2D& other) { b.OnTriggerExit2D(other); }
  /// Marks the phases that `T` keeps the empty default of, known from its
  /// type, so that its behaviours never join those lists. A phase that only
  /// looks overridden (a hidden overload) is learnt at its first call as before.
  template <class T>
  static void MarkMissingPhases(Behaviour& b) {
    using Default = void (Behaviour::*)();
    if constexpr (requires { { &T::FixedUpdate } -> std::same_as<Default>; }) b.lacks_ |= kFixedUpdatePhase;
    if constexpr (requires { { &T::Update } -> std::same_as<Default>; }) b.lacks_ |= kUpdatePhase;
    if constexpr (requires { { &T::LateUpdate } -> std::same_as<Default>; }) b.lacks_ |= kLateUpdatePhase;
  }
  static bool IsAwake(const Behaviour& b) { return b.awoken_; }
  static bool IsStarted(const Behaviour& b) { return b.started_; }
};

}  // namespace engine
