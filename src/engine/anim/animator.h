#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class AnimationSystem;

/// Which clock an animator follows.
enum class AnimatorUpdateMode {
  Normal,        ///< game time: stops while the time scale is 0
  UnscaledTime,  ///< real time: runs on while the game is paused
};

/// What a layer is playing.
struct AnimatorStateInfo {
  std::string name;
  /// Passes completed plus the share of the current one: 0 at the start, 1 at
  /// the end of the first pass; it goes on growing past 1, also for a state
  /// that does not loop (whose pose then holds its end).
  float normalizedTime = 0;
  /// Seconds one pass lasts at the state's speed (the animator's own speed
  /// not counted); infinite for a state of speed 0.
  float length = 0;
  bool loop = false;

  bool IsName(std::string_view stateName) const { return name == stateName; }
};

/// Plays an `AnimatorController` on its object: the controller's parameters
/// take their values here, and each layer's current state advances and
/// writes its tracks to the objects under this one.
///
/// Evaluation happens once per frame, before the behaviours' Update (the
/// animation system's OnPreUpdate): parameters set during a frame act in the
/// next one. In each evaluation and for each layer, in order: the state's
/// time advances by the frame time (game or real, see `updateMode`) times
/// `speed` and the state's speed; the events passed run; the first
/// transition whose conditions hold is taken; the tracks of the state then
/// current are written. `Play` and enabling write the current pose at once.
///
/// A disabled animator (or one on an inactive object) does not evaluate; on
/// disable it returns to the default states and parameter values unless
/// `keepStateOnDisable`.
///
/// An animator whose layers all hold a pose that time no longer changes
/// (looping states of constant tracks, or finished states that do not loop;
/// no events, no transition by exit time, none whose conditions hold) and
/// whose tracks all write transforms rests: the animation system skips it
/// until a parameter, `Play`, the speed, the update mode, the controller or
/// one of the animated transforms changes. Its state time is made good when
/// it wakes, so it reads and behaves as if it had been evaluated every frame.
class Animator final : public Behaviour, private TransformObserver {
 public:
  // Looked up by every animated item of a level as it is made.
  using ComponentClassOwner = Animator;
  static constexpr ComponentClass kComponentClass{&Behaviour::kComponentClass};

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  /// Replaces the controller; layers start over in their default states and
  /// parameters take their default values.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  /// Parameter values. A name the controller lacks, or of another type, is
  /// logged once and ignored (getters read false or 0).
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  /// Sets a trigger; it stays set until a transition that tests it is taken
  /// or `ResetTrigger` clears it.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  /// Jumps to a state of `layer` at `normalizedTime`, restarting it if it is
  /// already playing, and writes its pose at once. An unknown state or layer
  /// is logged and ignored.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
  /// What `layer` plays now; empty for a layer that does not exist or has no
  /// states.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }

  /// Multiplies the pace of every state; 0 holds the animation.
  float speed() const { return speed_; }
  void SetSpeed(float speed);
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode);
  bool keepStateOnDisable() const { return keepStateOnDisable_; }
  void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

  /// Raised at once for every event of a state when its time is passed,
  /// after the event's own callback, during the evaluation (the animation
  /// system's pass, before Update).
  Sink<Animator&, const AnimationEvent&> animationEvent() { return Sink(animationEvent_); }

  /// Advances by `deltaTime` seconds (before `speed`) and writes the pose.
  /// The animation system calls it once per frame; nothing else needs to.
  void Evaluate(float deltaTime);
  /// True while the animation system skips this animator (see above).
  bool isResting() const { return resting_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  struct LayerState {
    int state = -1;
    double normalizedTime = 0;  // double: a loop may run for hours without losing its pace
    bool entered = true;   // the state has just begun: events at its start time are still due
    unsigned changes = 0;  // bumped on every change of state, so callbacks that jump are noticed
  };

  void ResetStates();
  void Enter(int layer, int state, float normalizedTime);
  /// False when a callback changed the layer's state or switched this off.
  bool RunEvents(int layer, const AnimatorState& state, double from, double to, bool inclusive);
  const AnimatorTransition* FindTransition(int layer, const AnimatorState& state, double from, double to,
                                           bool inclusive);
  bool ConditionsHold(const AnimatorTransition& transition);
  void Take(int layer, const AnimatorTransition& transition);
  void WritePose(int layer);
  /// The index of a parameter of this name and type, or -1 (logged once).
  int Parameter(std::string_view name, AnimatorParameterType type) const;
  void Set(std::string_view name, AnimatorParameterType type, double value);
  double Get(std::string_view name, AnimatorParameterType type) const;
  void Report(std::string message) const;
  /// After an evaluation by the system at game or real time `passTime`:
  /// rests when nothing but a change from outside can alter the pose.
  void TryRest(double passTime);
  bool LayerRests(int layer);
  /// Back into the system's evaluation, the state time made good first.
  void WakeUp();
  /// The state time that rest has held back, in seconds before speeds.
  double RestedSeconds() const;
  void StopWatching();
  void OnTransformChanged() override;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<LayerState> layers_;
  std::vector<double> values_;
  unsigned resets_ = 0;  // bumped by ResetStates, like LayerState::changes
  float speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable_ = false;
  bool live_ = false;                  // between OnEnable and OnDisable
  AnimationSystem* system_ = nullptr;  // while registered for evaluation
  std::uint64_t enableOrder_ = 0;      // the system evaluates in this order
  bool resting_ = false;
  double restedAt_ = 0;                      // the system's time of its last evaluation
  std::vector<Handle<GameObject>> watched_;  // animated objects whose transforms it observes
  mutable std::unordered_set<std::string> reported_;
  Event<Animator&, const AnimationEvent&> animationEvent_;
};

}  // namespace engine
