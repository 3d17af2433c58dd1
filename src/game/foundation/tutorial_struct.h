#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

/// One tutorial highlight step.
struct TutorialStruct {
  using OnClose = std::function<void()>;

  TutorialStruct() = default;
  TutorialStruct(engine::GameObject* target, int clicks, bool withHand,
                 std::vector<engine::Handle<engine::GameObject>> additionalObjects = {})
      : target(target), clicks(clicks), additionalObjects(std::move(additionalObjects)), withHand(withHand) {}

  /// Replaces the extra objects lifted with the target.
  void AddAdditionalObjects(std::vector<engine::Handle<engine::GameObject>> objects) {
    additionalObjects = std::move(objects);
  }

  /// The control to highlight and to be pressed.
  engine::Handle<engine::GameObject> target;
  /// How many presses of the target end the step.
  int clicks = 1;
  /// Lifted above the dimming too, without becoming the target.
  std::vector<engine::Handle<engine::GameObject>> additionalObjects;
  /// Runs when the step ends.
  OnClose closeFunction;
  bool withHand = true;
};

/// Runs just before the tutorial popup opens.
using OnTutorialOpening = std::function<void()>;

/// The screen behind "TutorialPopup": it shows the step it is handed, or
/// keeps it waiting while it shows one.
class TutorialStepView {
 public:
  virtual ~TutorialStepView() = default;
  virtual void ShowTutorial(const TutorialStruct& tutorial) = 0;
  /// True from a step's start until the popup is asked to close: a step
  /// handed over meanwhile waits in the open popup.
  virtual bool IsShowingStep() const = 0;
};

}  // namespace game
