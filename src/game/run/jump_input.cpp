#include "game/run/jump_input.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace game {

namespace {

// Asked of the UI's raycast directly: the steps run before the UI has
// handled this frame's touches (its draw order is made then), and a press on
// a button must not jump even in its first step.
bool PointerOverUi() {
  engine::ui::UiSystem* ui = engine::ui::UiSystem::Find();
  if (!ui || !ui->events().inputEnabled()) return false;
  if (ui->drawList().empty()) {
    ui->UpdateLayout();
    ui->RebuildDrawList();
  }
  return !ui->events().RaycastAll(engine::Input::mousePosition()).empty();
}

}  // namespace

bool JumpInput::IsDown() {
  if (engine::Input::GetKey(engine::KeyCode::Space)) return true;
  return engine::Input::GetMouseButton(0) && !PointerOverUi();
}

JumpInput::Step JumpInput::ReadStep(bool open) {
  const bool down = open && IsDown();
  Step step;
  step.pressed = (down && !stepHeld_) || pendingPress_;
  step.held = down || step.pressed;
  step.released = !down && (stepHeld_ || pendingRelease_);
  stepHeld_ = frameHeld_ = down;
  pendingPress_ = pendingRelease_ = false;
  lastStepFrame_ = engine::Time::frameCount();
  return step;
}

void JumpInput::ForgetPress(bool open) {
  stepHeld_ = frameHeld_ = open && IsDown();
  pendingPress_ = pendingRelease_ = false;
}

void JumpInput::NoteFrame(bool open, bool keepPresses) {
  // A frame with a step: that step read the input of this frame already.
  if (lastStepFrame_ == engine::Time::frameCount()) return;
  const bool down = open && IsDown();
  if (down && !frameHeld_ && keepPresses) pendingPress_ = true;
  if (!down && frameHeld_ && (stepHeld_ || pendingPress_)) pendingRelease_ = true;
  frameHeld_ = down && (keepPresses || stepHeld_);
}

}  // namespace game
