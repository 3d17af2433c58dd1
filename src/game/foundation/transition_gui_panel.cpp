/*
 * Leaves a message on closing that VrelGuiPanel::OnOpened reads in the panel that takes it, which
 * then opens with the camera transition.
 */
#include "game/foundation/transition_gui_panel.h"

#include "game/foundation/messenger.h"

namespace game {

void TransitionGuiPanel::OnOpened(const GuiMessages& messages) {
  // Cleared before the base call, which checks this flag to decide whether to take the waiting
  // messages.
  shouldReceiveMessages = false;
  VrelGuiPanel::OnOpened(messages);
}

void TransitionGuiPanel::OnWillClosed(const std::string&) {
  if (Messenger* messenger = Messenger::Instance()) messenger->SendDefaultMessage(kPanelMessageId, {{kIsTransitionEntry, true}});
}

}  // namespace game
