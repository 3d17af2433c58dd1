#pragma once

#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_behaviour.h"
#include "game/foundation/tutorial_struct.h"
#include "game/foundation/vrel_gui_popup.h"

namespace engine::ui {
class Button;
class Canvas;
}  // namespace engine::ui

namespace game {

class GuiButton;

/// The screen of "TutorialPopup": lifts one control above the dimming and the
/// blocker, points the hand at it, and ends the step after the control has
/// been pressed the step's number of times. Holds at most one waiting step.
/// The first to wake is the instance; a later one stays, unrecorded.
class TutorialPopup : public engine::SingletonBehaviour<TutorialPopup, engine::SingletonRules{
                          .duplicate = engine::SingletonDuplicate::Keep}, VrelGuiPopup>,
                      public TutorialStepView {
 public:
  /// Above every popup's sorting order.
  static constexpr int kHighlightSortingOrder = 2500;
  /// The hand draws over the lifted control.
  static constexpr int kHandSortingOrder = kHighlightSortingOrder + 1;

  /// The pointing hand, a child of the popup's template.
  engine::Handle<engine::GameObject> tutorialHand;
  /// Presses still needed for the current step.
  int clickCount = 1;
  std::optional<TutorialStruct> currentTutorial;
  std::optional<TutorialStruct> nextTutorial;
  std::vector<engine::Handle<engine::GameObject>> additionals;
  engine::RoutineHandle orderChanger;

  /// Registers the "TutorialPopup" template.
  static void RegisterTemplate();
  /// The popup of the loaded scene, or null.
  static TutorialPopup* Instance() { return FindInstance(); }

  /// Shows the step, or keeps it waiting (replacing any waiting one) while
  /// a step is shown.
  void ShowTutorial(const TutorialStruct& tutorial) override;
  bool IsShowingStep() const override { return currentTutorial.has_value(); }
  /// Counts one press of the current target; the last one ends the step.
  void HideActualTutorial();
  /// Ends the highlight of that target; then shows the waiting step in the
  /// open popup, or, with none waiting, closes the popup.
  void HideTutorial(const TutorialStruct& tutorial);
  void HideTutorial(engine::GameObject* target);
  /// Ends the whole tutorial (the template's skip button); a waiting step is
  /// dropped.
  void Skiptutorial();
  void SetClickCount(int neededClicks) { clickCount = neededClicks; }

  /// The back key does nothing while this is the top popup.
  bool OnBackButtonPressed() override { return true; }

 protected:
  void Update() override;

 private:
  void EnableHighlight(engine::GameObject& target, bool withHand);
  void AdditionalHighlight(const std::vector<engine::Handle<engine::GameObject>>& objects);
  void DisableHighlight(engine::GameObject* target);
  /// Puts the hand's fingertip `lift` pixels above the target's centre.
  void PlaceHand(const engine::GameObject& target, float lift);
  engine::Routine ChangeOrder(engine::Handle<engine::GameObject> target, engine::Handle<engine::ui::Canvas> canvas);

  struct WiredButton {
    engine::Handle<engine::ui::Button> button;
    engine::ScopedConnection click;
  };
  std::vector<WiredButton> wiredButtons_;
  engine::ScopedConnection skipClicked_;
  engine::Handle<GuiButton> liftedButton_;
};

}  // namespace game
