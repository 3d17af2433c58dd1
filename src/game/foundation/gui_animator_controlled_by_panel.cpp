#include "game/foundation/gui_animator_controlled_by_panel.h"

#include "engine/anim/animator.h"

namespace game {

void GuiAnimatorControlledByPanel::StartOpenedAnimation() { Play(true); }

void GuiAnimatorControlledByPanel::StartClosedAnimation() { Play(false); }

void GuiAnimatorControlledByPanel::Play(bool open) {
  // Only the latest of an open and a close may end the sequence.
  StopRoutine(wait_);
  if (!animator) {
    wait_ = StartRoutine(TestAnimation());
    return;
  }
  animator->SetBool(switchAnimationParameter, open);
  wait_ = StartRoutine(WaitForAnimToFinish(animator, open ? openAnimationState : closeAnimationState,
                                           [this] { NotifyAnimationEnded(); }));
}

engine::Routine GuiAnimatorControlledByPanel::TestAnimation() {
  co_await engine::Seconds{0};
  NotifyAnimationEnded();
}

engine::Routine GuiAnimatorControlledByPanel::WaitForAnimToFinish(engine::Handle<engine::Animator> anim,
                                                                  std::string finishState,
                                                                  std::function<void()> onAnmationEnded) {
  while (true) {
    if (!anim) co_return;
    engine::AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
    if (info.IsName(finishState) && info.normalizedTime >= 1) break;
    // Closed before its opening began: it never left the hidden state, so
    // there is nothing to play out.
    if (finishState == closeAnimationState && info.IsName(hiddenAnimationState)) break;
    co_await engine::NextFrame{};
  }
  if (onAnmationEnded) onAnmationEnded();
}

}  // namespace game
