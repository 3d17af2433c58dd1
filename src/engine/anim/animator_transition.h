#pragma once

#include <string>
#include <vector>

namespace engine {

/// How a condition compares its parameter.
enum class AnimatorConditionMode {
  If,        ///< a bool is true, or a trigger is set
  IfNot,     ///< a bool is false
  Greater,   ///< an int or float is above the threshold
  Less,      ///< an int or float is below the threshold
  Equals,    ///< an int equals the threshold
  NotEqual,  ///< an int differs from the threshold
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

/// A move from one state (or from any state) to `destination`, taken in the
/// first evaluation in which all its conditions hold and, with an exit time,
/// the state's normalized time has reached it. It is immediate: the new state
/// starts at `offset` (normalized) and its tracks apply at once. Triggers in
/// its conditions are consumed when it is taken. Build it with the chained
/// setters:
///   state.AddTransition("Close").IfNot("IsOpen");
///   state.AddTransition("Idle").ExitTime(1);
class AnimatorTransition {
 public:
  explicit AnimatorTransition(std::string destination) : destination_(std::move(destination)) {}

  const std::string& destination() const { return destination_; }

  AnimatorTransition& If(std::string parameter) { return Add(AnimatorConditionMode::If, std::move(parameter), 0); }
  AnimatorTransition& IfNot(std::string parameter) {
    return Add(AnimatorConditionMode::IfNot, std::move(parameter), 0);
  }
  AnimatorTransition& Greater(std::string parameter, float threshold) {
    return Add(AnimatorConditionMode::Greater, std::move(parameter), threshold);
  }
  AnimatorTransition& Less(std::string parameter, float threshold) {
    return Add(AnimatorConditionMode::Less, std::move(parameter), threshold);
  }
  AnimatorTransition& Equals(std::string parameter, int value) {
    return Add(AnimatorConditionMode::Equals, std::move(parameter), static_cast<float>(value));
  }
  AnimatorTransition& NotEqual(std::string parameter, int value) {
    return Add(AnimatorConditionMode::NotEqual, std::move(parameter), static_cast<float>(value));
  }
  /// Waits until the source state's normalized time reaches `normalizedTime`.
  /// On a looping state a value below 1 is met once in every loop.
  AnimatorTransition& ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
  }
  /// Where the destination starts, in normalized time.
  AnimatorTransition& Offset(float normalizedTime) {
    offset = normalizedTime;
    return *this;
  }
  /// For transitions from any state: may restart the state already playing.
  AnimatorTransition& CanTransitionToSelf(bool allowed = true) {
    canTransitionToSelf = allowed;
    return *this;
  }

  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float offset = 0;
  bool canTransitionToSelf = false;

 private:
  AnimatorTransition& Add(AnimatorConditionMode mode, std::string parameter, float threshold) {
    conditions.push_back(AnimatorCondition{mode, std::move(parameter), threshold});
    return *this;
  }

  std::string destination_;
};

}  // namespace engine
