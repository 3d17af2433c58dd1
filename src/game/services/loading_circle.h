#pragma once

#include "engine/core/behaviour.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

/// A spinner that ticks clockwise by one of `steps` stops every `delay`
/// seconds of real time, so it turns also while game time stands still.
class LoadingCircle : public engine::Behaviour {
 public:
  /// Dots in a ring of `diameter` (canvas units) under `parent`, turning.
  static LoadingCircle* Build(engine::ui::RectTransform& parent, float diameter);

  int steps = 12;
  float delay = 0.2f;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  double lastStep_ = 0;
  float angle_ = 0;
};

}  // namespace game
