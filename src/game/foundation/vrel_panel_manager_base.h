#pragma once

#include <string>

#include "engine/core/object.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/tutorial_struct.h"

namespace game {

/// The game's panel manager: the framework's, plus the tutorial steps with
/// their input blocker.
class VrelPanelManagerBase : public GuiPanelManager {
 public:
  static constexpr const char* kTutorialBlocker = "TutorialBlocker";
  static constexpr const char* kTutorialPopup = ScreenIds::kTutorialPopup;
  static constexpr const char* kBlockerPopup = ScreenIds::kBlockerPopup;
  static constexpr int kBlockerPopupLayer = 90;

  /// Registers the "TutorialBlocker" and "Blocker Popup" templates (both
  /// cover the screen with a soft dim and catch every touch) and
  /// "TutorialPopup".
  static void RegisterTemplates();

  /// The scene's game panel manager, found in the scene on first use; null
  /// in a scene without one.
  static VrelPanelManagerBase* Instance() {
    return engine::FindSingleton<VrelPanelManagerBase>(engine::SingletonSearch::All);
  }
  /// The framework manager it is (the same object).
  GuiPanelManager* manager() { return this; }

  /// Shows the input blocker at once; after `delay` seconds of game time runs
  /// `onOpening` (when set), opens "TutorialPopup" (recorded as open, so the
  /// back key stops at it) and hands it the step. A step asked for while one
  /// is shown waits in the open popup instead of opening it again.
  void OpenTutorialPopup(float delay, TutorialStruct tutorial, OnTutorialOpening onOpening);
  /// Closes "TutorialPopup" and hides the blocker, which stays while a step
  /// asked for is still on its way.
  void CloseTutorialPopup();
  engine::GameObject* tutorialBlocker() const { return tutorialBlocker_.Get(); }

 protected:
  void OnAwake() override;

 private:
  engine::Routine ShowTutorialHand(float delay, TutorialStruct tutorial, OnTutorialOpening onOpening);
  void ShowBlocker();

  bool hasBlockerTemplate_ = false;
  engine::Handle<engine::GameObject> tutorialBlocker_;
  int stepsOnTheirWay_ = 0;
};

}  // namespace game
