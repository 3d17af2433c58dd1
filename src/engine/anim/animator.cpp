/*
 * Advances every layer's state time, runs the events passed, takes at most one transition per
 * layer and writes the tracks of the state then current. Evaluate finishes one layer before it
 * starts the next, and parameter values are shared by all layers. Callbacks may call back into the
 * animator, so `LayerState::changes` and `resets_` tell RunEvents when the state it was walking
 * has been replaced. Between evaluations TryRest may take the animator out of the system's list.
 * WakeUp then adds the time missed, so it has to run before anything that time depends on is
 * changed.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

// Whether `mark` + k, for some whole k >= 0 (only k = 0 unless `repeats`),
// lies in the window from `from` to `to` (`from` itself only if `inclusive`).
bool Passes(double mark, double from, double to, bool inclusive, bool repeats) {
  if (to < mark) return false;
  if (!repeats) return inclusive ? from <= mark : from < mark;
  // With a mark of 0.25 and a window from 1.9 to 2.3, the last pass is floor(2.05) = 2, at 2.25,
  // which lies in the window. Were the window to end at 2.2, the last pass would be 1, at 1.25,
  // before its start.
  double last = std::floor(to - mark);  // the last pass of the mark within reach
  double passed = mark + last;
  return inclusive ? from <= passed : from < passed;
}

// A layer's normalized time after `step` seconds of state time (speeds applied).
double Advanced(double normalizedTime, double step, const AnimatorState& state) {
  // Half a second in a state of 2 seconds adds 0.25. The result is neither wrapped nor clamped:
  // the whole part counts the passes, and a negative step lowers it.
  if (state.length > 0) return normalizedTime + step / state.length;
  // A state without length is over at once.
  return step > 0 ? std::max(normalizedTime, 1.0) : normalizedTime;
}

}  // namespace

// Not live yet, so this only sets up layers and values; the first pose is written by OnEnable.
Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

Animator::~Animator() {
  // Watched transforms were handed a reference to this animator, so it must leave them before it
  // goes.
  StopWatching();
  // Normally OnDisable has already left the system; this covers teardown.
  if (system_ && Engine::HasInstance()) system_->Remove(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // Must come before the swap: WakeUp looks up the layers' state indices in the controller they
  // belong to.
  WakeUp();
  controller_ = std::move(controller);
  ResetStates();
  if (live_) {
    for (int i = 0; i < layerCount(); ++i) WritePose(i);
  }
}

void Animator::ResetStates() {
  // Rebuilt layers start again with `changes` at 0, so that counter alone could miss a reset made
  // by a callback.
  ++resets_;
  layers_.clear();
  values_.clear();
  if (!controller_) return;
  for (int i = 0; i < controller_->layerCount(); ++i) {
    LayerState state;
    state.state = controller_->layer(i).defaultState();
    layers_.push_back(state);
  }
  // Filled in the order of `parameters()`, so an index from FindParameter is also the index into
  // `values_`.
  for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.defaultValue);
}

void Animator::OnEnable() {
  live_ = true;
  if (!system_) {
    system_ = Engine::Instance().GetSystem<AnimationSystem>();
    if (system_) {
      // A new number at each enabling sends a re-enabled animator to the end of the order, whereas
      // waking from rest keeps the old number.
      enableOrder_ = system_->NextOrder();
      system_->Add(this);
    } else {
      Report("Animator on '" + gameObject().name() + "': no animation system runs, so it never advances");
    }
  }
  for (int i = 0; i < layerCount(); ++i) WritePose(i);
}

void Animator::OnDisable() {
  // A state kept over the disable keeps the time it rested too.
  WakeUp();
  StopWatching();
  live_ = false;
  // Has to follow WakeUp, which puts a resting animator back into the system's list while `live_`
  // is still true.
  if (system_) system_->Remove(this);
  system_ = nullptr;
  // No pose is written here: the animated objects keep their last values until the animator is
  // enabled again.
  if (!keepStateOnDisable_) ResetStates();
}

void Animator::Evaluate(float deltaTime) {
  WakeUp();
  // Observers can outlast a rest, because waking leaves them attached. They go before TryRest can
  // attach a new set, or `watched_` would gather duplicates.
  StopWatching();
  if (!controller_) return;
  std::shared_ptr<const AnimatorController> playing = controller_;  // kept alive across callbacks
  for (int i = 0; i < layerCount(); ++i) {
    // A setter or callback may have switched the animator off or swapped its controller.
    if (!live_ || controller_ != playing) return;
    // This reference must not be used after RunEvents: a callback that resets the states rebuilds
    // `layers_`.
    LayerState& layer = layers_[static_cast<std::size_t>(i)];
    if (layer.state < 0) continue;
    const AnimatorState& state = playing->layer(i).state(layer.state);
    double from = layer.normalizedTime;
    layer.normalizedTime = Advanced(from, static_cast<double>(deltaTime) * speed_ * state.speed, state);
    double to = layer.normalizedTime;
    // A window normally leaves out its start, which the previous step already covered. The first
    // step after entering a state has no such predecessor, so it includes the start and an event
    // at time 0 still runs.
    bool inclusive = layer.entered;
    layer.entered = false;
    // When a callback played another state, that wrote its pose: what it did stands.
    if (!RunEvents(i, state, from, to, inclusive)) continue;
    // A transition starts the new state exactly at its offset; what is left of this step is not
    // carried over. WritePose then looks the state up again and so writes the destination's
    // tracks.
    if (const AnimatorTransition* transition = FindTransition(i, state, from, to, inclusive)) Take(i, *transition);
    WritePose(i);
  }
}

bool Animator::RunEvents(int layer, const AnimatorState& state, double from, double to, bool inclusive) {
  // Playing backwards runs no events. A step of zero length runs them only right after entering,
  // for marks exactly at the start.
  if (state.events().empty() || to < from || (to == from && !inclusive)) return true;
  unsigned changes = layers_[static_cast<std::size_t>(layer)].changes;
  unsigned resets = resets_;
  std::shared_ptr<const AnimatorController> playing = controller_;
  // Pass by pass, so that each loop's events run before the next loop's.
  int firstPass = state.loop ? static_cast<int>(std::max(0.0, std::floor(from))) : 0;
  int lastPass = state.loop ? static_cast<int>(std::floor(to)) : 0;
  for (int pass = firstPass; pass <= lastPass; ++pass) {
    for (const AnimationEvent& event : state.events()) {
      // An event at 0.5 s in a looping state of 2 s has its mark at 0.25 of each pass. A window
      // from 0.9 to 2.3 covers passes 0 to 2 with marks 0.25, 1.25 and 2.25, of which the last two
      // run. Without a loop only pass 0 is looked at, so the event does not come round again.
      double mark = (state.length > 0 ? static_cast<double>(event.time) / state.length : 0) + pass;
      if (!Passes(mark, from, to, inclusive, false)) continue;
      if (event.callback) event.callback(*this);
      animationEvent_.Raise(*this, event);
      // The order of the tests matters: `layers_` is indexed only once the controller and
      // `resets_` are known to be unchanged.
      if (!live_ || controller_ != playing || resets_ != resets ||
          layers_[static_cast<std::size_t>(layer)].changes != changes) {
        return false;
      }
    }
  }
  return true;
}

// Transitions from any state come before the state's own, and within each list the first that is
// ready wins, so list order is priority.
const AnimatorTransition* Animator::FindTransition(int layer, const AnimatorState& state, double from, double to,
                                                   bool inclusive) {
  const AnimatorLayer& machine = controller_->layer(layer);
  int current = layers_[static_cast<std::size_t>(layer)].state;
  auto ready = [&](const AnimatorTransition& t, bool fromAnyState) {
    if (fromAnyState && !t.canTransitionToSelf && machine.FindState(t.destination()) == current) return false;
    if (t.hasExitTime) {
      // On a loop an exit time below 1 comes round once per pass and must be
      // passed in this step; any other is met from the moment it is reached.
      bool repeats = state.loop && t.exitTime < 1;
      // On a loop with exit time 0.75, a step from 0.8 to 1.1 does not pass the mark, so the
      // transition waits for 1.75 even if its conditions hold. With exit time 1.5 it is ready at
      // any time from 1.5 on.
      if (repeats ? !Passes(t.exitTime, from, to, inclusive, true) : to < t.exitTime) return false;
    }
    return ConditionsHold(t);
  };
  for (const AnimatorTransition& t : machine.anyStateTransitions()) {
    if (ready(t, true)) return &t;
  }
  for (const AnimatorTransition& t : state.transitions()) {
    if (ready(t, false)) return &t;
  }
  return nullptr;
}

// All conditions must hold; a transition without conditions passes at once.
bool Animator::ConditionsHold(const AnimatorTransition& transition) {
  for (const AnimatorCondition& c : transition.conditions) {
    int index = controller_->FindParameter(c.parameter);
    if (index < 0) {
      Report("Animator on '" + gameObject().name() + "': a transition to '" + transition.destination() +
             "' tests the unknown parameter '" + c.parameter + "'");
      return false;
    }
    AnimatorParameterType type = controller_->parameters()[static_cast<std::size_t>(index)].type;
    double value = values_[static_cast<std::size_t>(index)];
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: holds = value != 0; break;
      case AnimatorConditionMode::IfNot: holds = value == 0; break;
      case AnimatorConditionMode::Greater: holds = value > c.threshold; break;
      case AnimatorConditionMode::Less: holds = value < c.threshold; break;
      // The threshold is rounded to a whole number first, so 2.6 tests for 3.
      case AnimatorConditionMode::Equals: holds = value == std::round(c.threshold); break;
      case AnimatorConditionMode::NotEqual: holds = value != std::round(c.threshold); break;
    }
    // A trigger can only be tested for being set; with another mode the condition fails whatever
    // the value.
    if (type == AnimatorParameterType::Trigger && c.mode != AnimatorConditionMode::If) holds = false;
    if (!holds) return false;
  }
  return true;
}

void Animator::Take(int layer, const AnimatorTransition& transition) {
  int destination = controller_->layer(layer).FindState(transition.destination());
  // Returns before the triggers are cleared, so they stay set and the layer stays in its state.
  if (destination < 0) {
    Report("Animator on '" + gameObject().name() + "': a transition leads to the unknown state '" +
           transition.destination() + "'");
    return;
  }
  // Each index is valid here, because ConditionsHold has already found every parameter of this
  // transition. Since the layers share the values, a trigger used up by one layer is no longer set
  // for the layers evaluated after it.
  for (const AnimatorCondition& c : transition.conditions) {
    int index = controller_->FindParameter(c.parameter);
    if (controller_->parameters()[static_cast<std::size_t>(index)].type == AnimatorParameterType::Trigger) {
      values_[static_cast<std::size_t>(index)] = 0;
    }
  }
  Enter(layer, destination, transition.offset);
}

void Animator::Enter(int layer, int state, float normalizedTime) {
  LayerState& l = layers_[static_cast<std::size_t>(layer)];
  l.state = state;
  l.normalizedTime = normalizedTime;
  l.entered = true;
  // Counts re-entering the same state too, so RunEvents also notices a callback that restarts the
  // current state.
  ++l.changes;
}

void Animator::WritePose(int layer) {
  const LayerState& l = layers_[static_cast<std::size_t>(layer)];
  if (l.state < 0) return;
  // Keeps the state and its tracks alive if a setter swaps the controller during the loop. For the
  // same reason `l` is not read once the tracks are being written.
  std::shared_ptr<const AnimatorController> playing = controller_;
  const AnimatorState& state = playing->layer(layer).state(l.state);
  double t = l.normalizedTime;
  // At 2.25 in a state of 2 seconds, a loop shows 0.25 of a pass, or 0.5 s, while a state that
  // does not loop holds its end at 2 s. Played backwards to -0.25, a loop shows 0.75, or 1.5 s.
  double share = state.loop ? t - std::floor(t) : std::clamp(t, 0.0, 1.0);
  auto seconds = static_cast<float>(share * state.length);
  for (const auto& track : state.tracks()) {
    if (!track->isBound()) {
      Report("Animator on '" + gameObject().name() + "': state '" + state.name() + "' has a track of '" +
             track->path() + "' bound to nothing");
      continue;
    }
    // Looked up on every write, so an object that appears at the path later is picked up by the
    // next evaluation.
    Transform* target = track->path().empty() ? &transform() : transform().Find(track->path());
    if (!target) {
      Report("Animator on '" + gameObject().name() + "': state '" + state.name() + "' animates '" + track->path() +
             "', which is not there");
      continue;
    }
    if (!track->Apply(target->gameObject(), seconds)) {
      Report("Animator on '" + gameObject().name() + "': state '" + state.name() + "' animates a component that '" +
             target->gameObject().name() + "' lacks");
    }
  }
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  WakeUp();
  // Also covers an animator without a controller, which has no layers; below this check
  // `controller_` is set.
  if (layer < 0 || layer >= layerCount()) {
    Log::Warning("Animator on '", gameObject().name(), "': Play('", stateName, "') on layer ", layer,
                 ", which does not exist");
    return;
  }
  int state = controller_->layer(layer).FindState(stateName);
  if (state < 0) {
    Log::Warning("Animator on '", gameObject().name(), "': Play of the unknown state '", stateName, "'");
    return;
  }
  Enter(layer, state, normalizedTime);
  // While disabled only the state is recorded, and OnEnable writes its pose.
  if (live_) WritePose(layer);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= layerCount()) return info;
  const LayerState& l = layers_[static_cast<std::size_t>(layer)];
  if (l.state < 0) return info;
  const AnimatorState& state = controller_->layer(layer).state(l.state);
  info.name = state.name();
  // At rest the time runs on unevaluated.
  info.normalizedTime = static_cast<float>(Advanced(l.normalizedTime, RestedSeconds() * speed_ * state.speed, state));
  // A state of 2 s at speed -0.5 reads 4 s: direction does not count.
  info.length = state.speed != 0 ? state.length / std::abs(state.speed) : std::numeric_limits<float>::infinity();
  info.loop = state.loop;
  return info;
}

int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
  int index = controller_ ? controller_->FindParameter(name) : -1;
  if (index < 0) {
    Report("Animator on '" + gameObject().name() + "': no parameter '" + std::string(name) + "'");
    return -1;
  }
  AnimatorParameterType actual = controller_->parameters()[static_cast<std::size_t>(index)].type;
  if (actual != type) {
    Report("Animator on '" + gameObject().name() + "': parameter '" + std::string(name) + "' is a " + TypeName(actual) +
           ", not a " + TypeName(type));
    return -1;
  }
  return index;
}

void Animator::SetBool(std::string_view name, bool value) {
  Set(name, AnimatorParameterType::Bool, value ? 1 : 0);
}
bool Animator::GetBool(std::string_view name) const {
  return Get(name, AnimatorParameterType::Bool) != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
  Set(name, AnimatorParameterType::Int, value);
}
int Animator::GetInteger(std::string_view name) const {
  return static_cast<int>(Get(name, AnimatorParameterType::Int));
}
void Animator::SetFloat(std::string_view name, float value) {
  Set(name, AnimatorParameterType::Float, value);
}
float Animator::GetFloat(std::string_view name) const {
  return static_cast<float>(Get(name, AnimatorParameterType::Float));
}
void Animator::SetTrigger(std::string_view name) {
  Set(name, AnimatorParameterType::Trigger, 1);
}
void Animator::ResetTrigger(std::string_view name) {
  Set(name, AnimatorParameterType::Trigger, 0);
}

void Animator::Set(std::string_view name, AnimatorParameterType type, double value) {
  int index = Parameter(name, type);
  if (index < 0) return;
  // An equal value cannot make a condition hold that did not hold before, so setting the same
  // value every frame does not disturb the rest.
  if (values_[static_cast<std::size_t>(index)] != value) WakeUp();
  values_[static_cast<std::size_t>(index)] = value;
}

double Animator::Get(std::string_view name, AnimatorParameterType type) const {
  int index = Parameter(name, type);
  return index >= 0 ? values_[static_cast<std::size_t>(index)] : 0;
}

void Animator::Report(std::string message) const {
  // Keyed by the full text: the same message is logged once per animator, but a different object
  // or parameter name makes a new one.
  if (reported_.insert(message).second) Log::Warning(message);
}

void Animator::SetSpeed(float speed) {
  // Comes first so that the time rested counts at the old speed: after 3 s of rest at speed 1, a
  // change to 2 must add 3 s, not 6.
  WakeUp();
  speed_ = speed;
}

void Animator::SetUpdateMode(AnimatorUpdateMode mode) {
  // `restedAt_` was read from the old mode's clock, so the rest has to be settled before the mode
  // changes.
  WakeUp();
  updateMode_ = mode;
}

bool Animator::LayerRests(int layer) {
  const LayerState& l = layers_[static_cast<std::size_t>(layer)];
  if (l.state < 0) return true;
  const AnimatorLayer& machine = controller_->layer(layer);
  const AnimatorState& state = machine.state(l.state);
  // Any event keeps the layer evaluated, even in a state that has played out.
  if (!state.events().empty()) return false;
  const double pace = static_cast<double>(speed_) * state.speed;
  // Time still moves the pose unless the state has no length, stands still or
  // has played out once and for all.
  const bool held = state.length <= 0 || pace == 0 || (!state.loop && l.normalizedTime >= 1 && pace > 0);
  for (const auto& track : state.tracks()) {
    // Only transforms are watched during rest. A change from outside to any other property would
    // go unnoticed and not be written over, so one such track keeps the animator awake.
    if (!track->writesTransform() || (!held && !track->isConstant())) return false;
  }
  // Only a parameter may lead out of it, and none does yet.
  auto waits = [&](const AnimatorTransition& t, bool fromAnyState) {
    if (t.hasExitTime) return false;
    // Mirrors the self-transition test in FindTransition; the two must agree, or an animator could
    // rest while a transition is ready.
    if (fromAnyState && !t.canTransitionToSelf && machine.FindState(t.destination()) == l.state) return true;
    return !ConditionsHold(t);
  };
  return std::all_of(machine.anyStateTransitions().begin(), machine.anyStateTransitions().end(),
                     [&](const AnimatorTransition& t) { return waits(t, true); }) &&
         std::all_of(state.transitions().begin(), state.transitions().end(),
                     [&](const AnimatorTransition& t) { return waits(t, false); });
}

void Animator::TryRest(double passTime) {
  if (resting_ || !controller_) return;
  for (int i = 0; i < layerCount(); ++i) {
    if (!LayerRests(i)) return;
  }
  // Watch every animated transform: a change there has to be written over.
  std::vector<Transform*> targets;
  for (int i = 0; i < layerCount(); ++i) {
    const LayerState& l = layers_[static_cast<std::size_t>(i)];
    if (l.state < 0) continue;
    for (const auto& track : controller_->layer(i).state(l.state).tracks()) {
      Transform* target = track->path().empty() ? &transform() : transform().Find(track->path());
      // Leaves before any observer is attached, so there is nothing to undo. The animator goes on
      // evaluating and finds the target should it appear.
      if (!target) return;
      if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
    }
  }
  for (Transform* target : targets) {
    target->AddObserver(*this);
    // Held by handle, so StopWatching can tell whether the object still exists.
    watched_.emplace_back(&target->gameObject());
  }
  resting_ = true;
  restedAt_ = passTime;
}

double Animator::RestedSeconds() const {
  // Rested at 10 and last pass at 12.5 gives 2.5 s. The clock stands at the last pass, not at the
  // moment of the call, so the step of the next evaluation is not counted twice.
  return resting_ && system_ ? system_->passTime(updateMode_) - restedAt_ : 0;
}

void Animator::WakeUp() {
  if (!resting_) return;
  // Read before `resting_` is cleared, as RestedSeconds answers 0 for an animator that is awake.
  const double seconds = RestedSeconds();
  resting_ = false;
  for (int i = 0; i < layerCount(); ++i) {
    LayerState& l = layers_[static_cast<std::size_t>(i)];
    if (l.state < 0) continue;
    const AnimatorState& state = controller_->layer(i).state(l.state);
    // Each layer gets the whole rest as one step, without events or transitions: LayerRests made
    // sure that none were due.
    l.normalizedTime = Advanced(l.normalizedTime, seconds * speed_ * state.speed, state);
  }
  if (system_ && live_) system_->Add(this);
}

void Animator::StopWatching() {
  for (const Handle<GameObject>& watched : watched_) {
    if (GameObject* object = watched.Get()) object->transform().RemoveObserver(*this);
  }
  watched_.clear();
}

// Inside a transform's setter: only take note. The observers go at the next
// evaluation.
void Animator::OnTransformChanged() { WakeUp(); }

}  // namespace engine
