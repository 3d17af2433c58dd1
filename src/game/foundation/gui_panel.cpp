#include "game/foundation/gui_panel.h"

#include "engine/core/game_object.h"
#include "game/foundation/gui_button.h"

namespace game {

void GuiPanel::Init() {
  willClosed_ = onWillClosed_.Add([this](const std::string& screenId) { OnWillClosed(screenId); });
  animationEnded_ = onAnmationEnded_.Add(this, &GuiPanel::OnAnmationEnded);
  buttons.clear();
  for (GuiButton* button : gameObject().GetComponentsInChildren<GuiButton>()) {
    buttons.emplace_back(button);
    button->Init(*this);
  }
}

void GuiPanel::OnOpened(const GuiMessages&) {
  DeactiveButtons();
  StopRoutine(closeSequence_);
  openSequence_ = StartRoutine(OpenThis());
}

engine::Routine GuiPanel::WaitForAnimation() {
  // Checked at the end of each frame, after the animation routines of that
  // frame have run, so an animation that ends in a frame ends the sequence
  // in the same frame.
  while (runningAnimation) co_await engine::EndOfFrame{};
}

engine::Routine GuiPanel::OpenThis() {
  runningAnimation = true;
  StartOpenedAnimation();
  co_await WaitForAnimation();
  onOpened_.Raise(id);
  ActiveButtons();
}

engine::Routine GuiPanel::CloseThis() {
  runningAnimation = true;
  StartClosedAnimation();
  co_await WaitForAnimation();
  onWillClosed_.Raise(id);
  gameObject().SetActive(false);
}

void GuiPanel::Close() {
  DeactiveButtons();
  if (!gameObject().activeInHierarchy()) return;
  StopRoutine(openSequence_);
  closeSequence_ = StartRoutine(CloseThis());
}

void GuiPanel::ActiveButtons() {
  for (auto& button : buttons) {
    if (button) button->RestoreDefaultButtonState();
  }
}

void GuiPanel::DeactiveButtons() {
  for (auto& button : buttons) {
    if (button) button->ClosedButton();
  }
}

}  // namespace game
