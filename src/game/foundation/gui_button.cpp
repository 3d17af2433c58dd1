/*
 * Ties a UI button to its screen and decides when it can be pressed. `Init` stores the owner and
 * hooks the click; a click then notifies the screen and runs the special function through the
 * panel manager. The default, closed and lifted flags meet in `ApplyState`, which derives the
 * interactable value from them.
 */
#include "game/foundation/gui_button.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/foundation/gui_panel.h"
#include "game/foundation/gui_panel_manager.h"

namespace game {

void GuiButton::Awake() { TakeButton(); }

engine::ui::Button* GuiButton::TakeButton() {
  // A button hidden before its object first woke is taken when its screen
  // wires it.
  if (!buttonComponent) {
    buttonComponent = GetComponent<engine::ui::Button>();
    // Read only when the button is first found, so a later switch-off by the screen is not
    // mistaken for the default.
    if (buttonComponent) defaultInteracteble = buttonComponent->interactable();
  }
  return buttonComponent.Get();
}

void GuiButton::Init(GuiPanel& owner) {
  initialized = true;
  owner_ = &owner;
  if (!TakeButton()) return;
  click_ = buttonComponent->onClick().Add(this, &GuiButton::OnClicked);
}

void GuiButton::InitDinamicCreated(bool interactable) {
  if (initialized) return;
  GuiPanel* screen = GetComponentInParent<GuiPanel>();
  if (!screen) return;
  auto& list = screen->buttons;
  // A button already listed keeps its wiring and its state.
  if (std::find(list.begin(), list.end(), engine::Handle<GuiButton>(this)) != list.end()) return;
  list.emplace_back(this);
  Init(*screen);
  SetInteractivity(interactable);
}

void GuiButton::SetInteractivity(bool interactivity) {
  if (TakeButton()) buttonComponent->SetInteractable(interactivity);
  defaultInteracteble = interactivity;
  closed_ = false;
}

void GuiButton::ClosedButton() {
  closed_ = true;
  ApplyState();
}

void GuiButton::RestoreDefaultButtonState() {
  closed_ = false;
  ApplyState();
}

void GuiButton::SetLifted(bool lifted) {
  lifted_ = lifted;
  ApplyState();
}

void GuiButton::ApplyState() {
  // With a default of true, a closed button is on only when lifted; with a default of false it
  // stays off even when lifted.
  if (buttonComponent) buttonComponent->SetInteractable(defaultInteracteble && (!closed_ || lifted_));
}

void GuiButton::OnClicked() {
  if (owner_) owner_->NotifyButtonClicked();
  RunSpecialFunction();
}

void GuiButton::RunSpecialFunction() {
  // Returns before asking for the manager, so a plain button works without one.
  if (specialFunction == SpecialFunction::None) return;
  GuiPanelManager* manager = GuiPanelManager::Instance();
  if (!manager) return;
  switch (specialFunction) {
    case SpecialFunction::None:
      break;
    case SpecialFunction::OpenPanel:
      manager->OnButtonOpensPanel(panel.id);
      manager->OpenPanel(panel.id);
      break;
    case SpecialFunction::OpenPreviousPanel:
      manager->BackToPreviousPanel();
      break;
    case SpecialFunction::OpenPopup:
      manager->OpenPopup(popup.id);
      break;
    case SpecialFunction::ClosePopup:
      manager->CloseTopPopup();
      break;
    case SpecialFunction::CloseAllPopup:
      manager->CloseAllPopup(false);
      break;
  }
}

}  // namespace game
