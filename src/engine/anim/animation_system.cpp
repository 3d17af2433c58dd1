/*
 * Each pass walks a copy of `animators_`, which stays sorted by `enableOrder_`, so Add and Remove
 * can change the list while callbacks run. Animators that came to rest leave the list after the
 * walk. One that wakes returns through Add, to the place its order number gives it.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {

void AnimationSystem::OnPreUpdate() {
  const Time::State& time = Engine::Instance().timeState();
  // Stored even when no animator is listed: resting ones measure their rest against these times.
  passTime_ = time.time;
  passUnscaledTime_ = time.unscaledTime;
  if (animators_.empty()) return;
  // Event callbacks may enable, disable or destroy animators; a destroyed one
  // is freed only at the end of the frame, so the pointers hold for the pass.
  pass_.assign(animators_.begin(), animators_.end());
  bool rested = false;
  for (Animator* animator : pass_) {
    if (animator->system_ != this || animator->resting_ || !animator->live_) continue;
    const bool unscaled = animator->updateMode() == AnimatorUpdateMode::UnscaledTime;
    animator->Evaluate(unscaled ? time.unscaledDeltaTime : time.deltaTime);
    if (animator->system_ == this && animator->live_) {
      animator->TryRest(unscaled ? passUnscaledTime_ : passTime_);
      rested = rested || animator->resting_;
    }
  }
  pass_.clear();
  // Tests `resting_` afresh, since one that rested early in the pass may have been woken by a
  // later one.
  if (rested) std::erase_if(animators_, [](const Animator* a) { return a->resting_; });
}

double AnimationSystem::passTime(AnimatorUpdateMode mode) const {
  return mode == AnimatorUpdateMode::UnscaledTime ? passUnscaledTime_ : passTime_;
}

void AnimationSystem::Add(Animator* animator) {
  auto at = std::lower_bound(animators_.begin(), animators_.end(), animator,
                             [](const Animator* a, const Animator* b) { return a->enableOrder_ < b->enableOrder_; });
  // An animator woken in the same pass it rested in is still listed.
  if (at != animators_.end() && *at == animator) return;
  animators_.insert(at, animator);
}

void AnimationSystem::Remove(Animator* animator) {
  std::erase(animators_, animator);
}

}  // namespace engine
