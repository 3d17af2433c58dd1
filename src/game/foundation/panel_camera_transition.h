#pragma once

#include "engine/core/behaviour.h"

namespace game {

/// The camera-side screen cover that transition panels run in and out: the
/// camera transitioner implements it. Panels find the first one in the
/// loaded scenes; without one they keep the transition's timing uncovered.
class PanelCameraTransition : public engine::Behaviour {
 public:
  /// Uncovers the image over `seconds` of game time.
  virtual void TransitionIn(float seconds) = 0;
  /// Covers the image over `seconds` of game time.
  virtual void TransitionOut(float seconds) = 0;

  static PanelCameraTransition* Find();
};

}  // namespace game
