#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

void AnimationSystem::OnPreUpdate() {
  if (animators_.empty()) return;
  // Event callbacks may enable, disable or destroy animators.
  std::vector<Handle<Animator>> snapshot(animators_.begin(), animators_.end());
  for (const Handle<Animator>& handle : snapshot) {
    Animator* animator = handle.Get();
    if (!animator || !animator->isActiveAndEnabled()) continue;
    bool unscaled = animator->updateMode() == AnimatorUpdateMode::UnscaledTime;
    animator->Evaluate(unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
}

void AnimationSystem::Add(Animator* animator) {
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
  std::erase(animators_, animator);
}

}  // namespace engine
