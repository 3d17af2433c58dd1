#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine::ui {
class Image;
}  // namespace engine::ui

namespace game {

/// A blob's blinking eyes: open for 0.75 to 2 s, closed for 0.05 to 0.1 s,
/// at random, while enabled.
class CharackterBlinkAnimation : public engine::Behaviour {
 public:
  engine::Handle<engine::ui::Image> activeEye;
  engine::Handle<engine::ui::Image> deactiveEye;
  /// Kept for the templates; the open time is fixed.
  float activeEyesMin = 0.75f;
  float activeEyesMax = 2;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Blink();
};

}  // namespace game
