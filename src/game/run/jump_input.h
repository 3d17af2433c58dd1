#pragma once

namespace game {

/// The player's one control, read once per fixed step so that a run depends
/// on the steps at which it was pressed and released, not on the frame rate:
/// the primary pointer (the mouse or the first touch) held anywhere but over
/// the UI, or Space. A press that comes and goes between two steps (a frame
/// without a step, or a pause) is kept for the next step.
class JumpInput {
 public:
  /// The control as one step sees it.
  struct Step {
    /// Held at this step, or pressed since the last one.
    bool held = false;
    /// Went down since the last step.
    bool pressed = false;
    /// Went up since the last step and is up now.
    bool released = false;
  };

  /// Each fixed step. `open`: whether touches reach the blob at all (the
  /// input gate); while closed the control reads as up.
  Step ReadStep(bool open);
  /// Each frame, after its fixed steps: keeps a press or a release that no
  /// step saw. `keepPresses` false drops presses of this frame (a paused
  /// game, except where a tap may jump through the pause).
  void NoteFrame(bool open, bool keepPresses);
  /// Takes the control as it stands for already seen, so that only a new
  /// press counts (a jetpack put on while the pointer is held).
  void ForgetPress(bool open);

  /// Whether the control is down now (pointer outside the UI, or Space).
  static bool IsDown();

 private:
  bool stepHeld_ = false;   // as the last step saw it
  bool frameHeld_ = false;  // as the last step or frame saw it
  bool pendingPress_ = false;
  bool pendingRelease_ = false;
  int lastStepFrame_ = -1;
};

}  // namespace game
