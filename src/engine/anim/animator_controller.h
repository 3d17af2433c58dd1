#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_state.h"
#include "engine/anim/animator_transition.h"

namespace engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

/// A named input of a controller and its starting value.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  double defaultValue = 0;  // bools and triggers: 0 or 1
};

/// One state machine of a controller: states, the state it starts in (the
/// first added unless set), and transitions that leave any state. Layers are
/// evaluated in order; a later layer's tracks write over an earlier one's.
class AnimatorLayer {
 public:
  explicit AnimatorLayer(std::string name) : name_(std::move(name)) {}
  AnimatorLayer(const AnimatorLayer&) = delete;
  AnimatorLayer& operator=(const AnimatorLayer&) = delete;

  const std::string& name() const { return name_; }
  /// Adds a state `length` seconds long. Names are unique within a layer
  /// (a second state of the same name is a programmer error).
  AnimatorState& AddState(std::string name, float length, bool loop = false);
  void SetDefaultState(std::string_view name);
  /// A transition checked from every state, before the state's own ones.
  AnimatorTransition& AddAnyStateTransition(std::string destination);

  /// The index of the state with this name, or -1.
  int FindState(std::string_view name) const;
  const AnimatorState& state(int index) const { return *states_.at(static_cast<std::size_t>(index)); }
  AnimatorState& state(int index) { return *states_.at(static_cast<std::size_t>(index)); }
  int stateCount() const { return static_cast<int>(states_.size()); }
  /// -1 while the layer has no states.
  int defaultState() const { return defaultState_; }
  const std::deque<AnimatorTransition>& anyStateTransitions() const { return anyState_; }

 private:
  std::string name_;
  std::vector<std::unique_ptr<AnimatorState>> states_;
  std::deque<AnimatorTransition> anyState_;
  int defaultState_ = -1;
};

/// An animation state machine, built in code by a template and handed to
/// `Animator`s (several may share one; it must not change while played). It
/// starts with one layer, "Base Layer":
///   auto c = std::make_shared<AnimatorController>();
///   c->AddBool("IsOpen");
///   auto& open = c->layer(0).AddState("Open", 0.25f);
///   open.AddTrack<Vec3>("Panel").AddKey(0, Vec3(0)).AddKey(0.25f, Vec3(1)).BindLocalScale();
///   c->layer(0).AddState("Close", 0.25f).AddTransition("Open").If("IsOpen");
class AnimatorController {
 public:
  AnimatorController();
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  AnimatorLayer& AddLayer(std::string name);
  AnimatorLayer& layer(int index) { return *layers_.at(static_cast<std::size_t>(index)); }
  const AnimatorLayer& layer(int index) const { return *layers_.at(static_cast<std::size_t>(index)); }
  int layerCount() const { return static_cast<int>(layers_.size()); }

  /// Parameters; names are unique across types (a repeat is a programmer
  /// error).
  AnimatorController& AddBool(std::string name, bool defaultValue = false);
  AnimatorController& AddInteger(std::string name, int defaultValue = 0);
  AnimatorController& AddFloat(std::string name, float defaultValue = 0);
  AnimatorController& AddTrigger(std::string name);
  /// The index of the parameter with this name, or -1.
  int FindParameter(std::string_view name) const;
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

 private:
  AnimatorController& AddParameter(std::string name, AnimatorParameterType type, double defaultValue);

  std::vector<std::unique_ptr<AnimatorLayer>> layers_;
  std::vector<AnimatorParameter> parameters_;
};

}  // namespace engine
