#pragma once

#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

class Animator;

/// Evaluates every enabled animator on an active object once per frame,
/// before the behaviours' Update, in the order they were enabled. Animators
/// enabled during the evaluation are first evaluated in the next frame.
class AnimationSystem final : public EngineSystem {
 public:
  void OnPreUpdate() override;

  /// Called by Animator::OnEnable / OnDisable.
  void Add(Animator* animator);
  void Remove(Animator* animator);
  std::size_t animatorCount() const { return animators_.size(); }

 private:
  std::vector<Animator*> animators_;
};

}  // namespace engine
