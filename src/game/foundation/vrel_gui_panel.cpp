/*
 * Chooses between the camera transition and the panel's normal animation through isTransition.
 * Opening sets the flag from a waiting message, and the two animation starters read it; the check
 * at the end of OnOpened can clear it before the close.
 */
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
      for (const ValueTable& message : messenger->ReceiveMessage(kPanelMessageId)) {
        // The first message that carries the entry decides, and a value that is not a bool counts
        // as false.
        if (!message.Has(kIsTransitionEntry)) continue;
        isTransition = message.Get<bool>(kIsTransitionEntry).value_or(false);
        break;
      }
    }
  }
  GuiAnimatorControlledByPanel::OnOpened(messages);
  // The transition also serves this panel's close only when it came from a
  // transition panel.
  GuiPanelManager* manager = GuiPanelManager::Instance();
  std::string previous = manager ? manager->GetPreviousPanelID() : std::string();
  // A previous id is non-empty only when there is a manager, so the short-circuit keeps a null
  // manager from being used.
  GuiPanelData* data = previous.empty() || !manager->IsLoadedPanel(previous) ? nullptr
                                                                             : manager->GetLoadedPanelWithId(previous);
  if (!data || !data->GetComponent<TransitionGuiPanel>()) isTransition = false;
}

void VrelGuiPanel::StartOpenedAnimation() {
  if (isTransition) {
    StartRoutine(CameraTransition(*this, true));
  } else {
    GuiAnimatorControlledByPanel::StartOpenedAnimation();
  }
}

void VrelGuiPanel::StartClosedAnimation() {
  if (isTransition) {
    StartRoutine(CameraTransition(*this, false));
  } else {
    GuiAnimatorControlledByPanel::StartClosedAnimation();
  }
}

// The panel is held by reference across the wait, so it must outlive the routine; both callers
// start it on the panel itself.
engine::Routine VrelGuiPanel::CameraTransition(GuiPanel& screen, bool in) {
  if (PanelCameraTransition* cover = PanelCameraTransition::Find()) {
    in ? cover->TransitionIn(kTransitionSeconds) : cover->TransitionOut(kTransitionSeconds);
  }
  // The wait and the notice below also run when no cover is found, so the panel's animation still
  // ends.
  co_await engine::Seconds{kTransitionSeconds};
  screen.NotifyAnimationEnded();
}

}  // namespace game
