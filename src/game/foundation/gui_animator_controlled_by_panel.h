#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "game/foundation/gui_panel.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

/// A screen that opens and closes through its animation state machine: the
/// bool "IsOpen" drives it between the states "Open" and "Close", and each
/// sequence ends when its state has played once. Without a state machine
/// both end one frame after they start.
class GuiAnimatorControlledByPanel : public GuiPanel {
 public:
  static constexpr const char* openAnimationState = "Open";
  static constexpr const char* closeAnimationState = "Close";
  /// Where the animator starts: the screen was never shown.
  static constexpr const char* hiddenAnimationState = "Hidden";
  static constexpr const char* switchAnimationParameter = "IsOpen";

  engine::Handle<engine::Animator> animator;

  void StartOpenedAnimation() override;
  void StartClosedAnimation() override;
  /// Waits until the next frame and ends the animation (`NotifyAnimationEnded`).
  virtual engine::Routine TestAnimation();
  /// Checks at once and then each frame whether the first layer plays
  /// `finishState` to its end; then runs `onAnmationEnded`, in the routine
  /// phase.
  virtual engine::Routine WaitForAnimToFinish(engine::Handle<engine::Animator> anim, std::string finishState,
                                              std::function<void()> onAnmationEnded);

 private:
  void Play(bool open);
  engine::RoutineHandle wait_;
};

}  // namespace game
