#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

class Animator;
enum class AnimatorUpdateMode;

/// Evaluates every enabled animator on an active object once per frame,
/// before the behaviours' Update, in the order they were enabled. Animators
/// enabled during the evaluation are first evaluated in the next frame. An
/// animator at rest (see Animator) is left out until it wakes.
class AnimationSystem final : public EngineSystem {
 public:
  void OnPreUpdate() override;

  /// Called by Animator::OnEnable / OnDisable, and when one rests or wakes;
  /// an animator keeps its place in the order.
  void Add(Animator* animator);
  void Remove(Animator* animator);
  /// The animators evaluated each frame, resting ones not counted.
  std::size_t animatorCount() const { return animators_.size(); }
  /// Game (or real) time of the last evaluation pass, as the clock of `mode` reads it.
  double passTime(AnimatorUpdateMode mode) const;
  /// Numbers an animator's place when it is enabled.
  std::uint64_t NextOrder() { return ++orders_; }

 private:
  std::vector<Animator*> animators_;  // by enable order
  std::vector<Animator*> pass_;       // the pass under way
  std::uint64_t orders_ = 0;
  double passTime_ = 0;
  double passUnscaledTime_ = 0;
};

}  // namespace engine
