#pragma once

#include "game/foundation/gui_animator_controlled_by_panel.h"

namespace game {

/// The base of every game panel. A panel reached from a transition panel
/// opens (and later closes) with the 1 s camera transition instead of its
/// animation; a "GUIPanelMessage" with "isTransition" asks for it.
class VrelGuiPanel : public GuiAnimatorControlledByPanel {
 public:
  static constexpr float kTransitionSeconds = 1;
  /// The message that marks the next panel for the camera transition.
  static constexpr const char* kPanelMessageId = "GUIPanelMessage";
  static constexpr const char* kIsTransitionEntry = "isTransition";

  bool isTransition = false;
  /// Whether this panel takes the waiting "GUIPanelMessage"s when it opens.
  bool shouldReceiveMessages = true;

  void OnOpened(const GuiMessages& messages) override;
  void StartOpenedAnimation() override;
  void StartClosedAnimation() override;
  /// Marks the panel for the camera transition (bound to buttons).
  void ButtonActiveTransition() { isTransition = true; }

  /// Runs the camera transition in (or out) over `kTransitionSeconds`, waits
  /// as long in game time and ends the screen's animation.
  static engine::Routine CameraTransition(GuiPanel& screen, bool in);
};

}  // namespace game
