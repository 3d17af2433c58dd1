/*
 * Builds the data of an animation state machine: layers holding states and any-state transitions,
 * beside one list of typed parameters. Layers and states sit behind unique_ptr, so a reference
 * handed out here survives later additions. Names resolve by linear scan to an index or -1, and
 * AddState and AddParameter use those scans to assert that a name is new.
 */
#include "engine/anim/animator_controller.h"

#include <cassert>

namespace engine {

AnimatorState& AnimatorLayer::AddState(std::string name, float length, bool loop) {
  assert(FindState(name) < 0 && "two states of one layer share a name");
  states_.push_back(std::make_unique<AnimatorState>(std::move(name), length, loop));
  // Only the first state finds -1 here; later ones leave the default as it is.
  if (defaultState_ < 0) defaultState_ = 0;
  return *states_.back();
}

void AnimatorLayer::SetDefaultState(std::string_view name) {
  int index = FindState(name);
  assert(index >= 0 && "the default state is not in the layer");
  // With asserts compiled out, an unknown name keeps the previous default.
  if (index >= 0) defaultState_ = index;
}

AnimatorTransition& AnimatorLayer::AddAnyStateTransition(std::string destination) {
  // The deque grows at its end without moving its elements, so references returned earlier stay
  // valid.
  return anyState_.emplace_back(std::move(destination));
}

int AnimatorLayer::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i]->name() == name) return static_cast<int>(i);
  }
  return -1;
}

AnimatorController::AnimatorController() {
  AddLayer("Base Layer");
}

AnimatorLayer& AnimatorController::AddLayer(std::string name) {
  layers_.push_back(std::make_unique<AnimatorLayer>(std::move(name)));
  return *layers_.back();
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
  // Defaults of every type share one double field, which holds any 32-bit int exactly.
  return AddParameter(std::move(name), AnimatorParameterType::Bool, defaultValue ? 1.0 : 0.0);
}

AnimatorController& AnimatorController::AddInteger(std::string name, int defaultValue) {
  return AddParameter(std::move(name), AnimatorParameterType::Int, defaultValue);
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
  return AddParameter(std::move(name), AnimatorParameterType::Float, defaultValue);
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
  return AddParameter(std::move(name), AnimatorParameterType::Trigger, 0);
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                                     double defaultValue) {
  assert(FindParameter(name) < 0 && "two parameters share a name");
  parameters_.push_back(AnimatorParameter{std::move(name), type, defaultValue});
  return *this;
}

}  // namespace engine
