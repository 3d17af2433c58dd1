#include "game/foundation/vrel_gui_panel.h"

#include "engine/core/game_object.h"
#include "game/foundation/gui_panel_data_container.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/messenger.h"
#include "game/foundation/panel_camera_transition.h"
#include "game/foundation/transition_gui_panel.h"

namespace game {

void VrelGuiPanel::OnOpened(const GuiMessages& messages) {
  if (shouldReceiveMessages) {
    if (Messenger* messenger = Messenger::Instance()) {
      for (const ValueTable& message : messenger->ReceiveMessage("GUIPanelMessage")) {
        if (!message.Has("isTransition")) continue;
        isTransition = message.Get<bool>("isTransition").value_or(false);
        break;
      }
    }
  }
  GuiAnimatorControlledByPanel::OnOpened(messages);
  // The transition also serves this panel's close only when it came from a
  // transition panel.
  GuiPanelManager* manager = GuiPanelManager::Instance();
  std::string previous = manager ? manager->GetPreviousPanelID() : std::string();
  GuiPanelData* data = previous.empty() || !manager->IsLoadedPanel(previous) ? nullptr
                                                                             : manager->GetLoadedPanelWithId(previous);
  if (!data || !data->GetComponent<TransitionGuiPanel>()) isTransition = false;
}

void VrelGuiPanel::StartOpenedAnimation() {
  if (isTransition) {
    StartRoutine(OpenTransition());
  } else {
    GuiAnimatorControlledByPanel::StartOpenedAnimation();
  }
}

void VrelGuiPanel::StartClosedAnimation() {
  if (isTransition) {
    StartRoutine(CloseTransition());
  } else {
    GuiAnimatorControlledByPanel::StartClosedAnimation();
  }
}

engine::Routine VrelGuiPanel::OpenTransition() {
  if (PanelCameraTransition* cover = PanelCameraTransition::Find()) cover->TransitionIn(kTransitionSeconds);
  co_await engine::Seconds{kTransitionSeconds};
  onAnmationEnded.Raise();
}

engine::Routine VrelGuiPanel::CloseTransition() {
  if (PanelCameraTransition* cover = PanelCameraTransition::Find()) cover->TransitionOut(kTransitionSeconds);
  co_await engine::Seconds{kTransitionSeconds};
  onAnmationEnded.Raise();
}

}  // namespace game
