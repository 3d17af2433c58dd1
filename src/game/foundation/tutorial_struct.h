#pragma once

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

/// One tutorial highlight step.
struct TutorialStruct {
  engine::Handle<engine::GameObject> objectToHighlight;
  int tapsToClose = 1;
  bool showHand = true;
  std::vector<engine::Handle<engine::GameObject>> extraHighlighted;
  /// Runs when the step closes.
  std::function<void()> closeFunction;
};

/// Runs just before the tutorial popup opens.
using OnTutorialOpening = std::function<void()>;

/// The screen behind "TutorialPopup": it shows the step it is handed.
class TutorialStepView {
 public:
  virtual ~TutorialStepView() = default;
  virtual void ShowTutorial(const TutorialStruct& tutorial) = 0;
};

}  // namespace game
