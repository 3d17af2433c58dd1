#pragma once

#include "game/foundation/gui_panel_id.h"
#include "game/foundation/vrel_gui_popup.h"

namespace game {

/// "LevelSelectPopup", the popup for picking the blob to play with, which
/// the results screen asks for. It can open and close behind the camera
/// transition, and its back button closes every open popup.
class BlobSelectPopup : public VrelGuiPopup {
 public:
  static constexpr const char* kId = ScreenIds::kLevelSelectPopup;
  static constexpr int kLayer = 40;

  /// Open and close with the camera transition instead of the animation.
  bool isTransition = false;
  /// Kept beside the panels' flag; the popup takes no messages.
  bool shouldReceiveMessages = false;

  /// Registers the "LevelSelectPopup" template.
  static void RegisterTemplate();

  void OnOpened(const GuiMessages& messages) override;
  void StartOpenedAnimation() override;
  void StartClosedAnimation() override;

  /// Marks the popup for the camera transition (bound to a button).
  void ButtonActiveTransition() { isTransition = true; }
  /// The play button's own binding; the glass carousel acts on the press.
  void PlayButton() {}
  /// Closes every open popup and keeps the queued ones.
  void BackButton();
};

}  // namespace game
