#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

/// Little lights of one colour: while shown they rise from the object's
/// centre and fade, or, after `Burst`, fly out once all around. Game time.
class Sparkles : public engine::Behaviour {
 public:
  /// `count` sparkles of `color` under `parent`, spread `width` wide.
  static Sparkles* Build(engine::ui::RectTransform& parent, const char* name, engine::Color color, int count,
                         float width);
  /// Flies every sparkle out from the centre once.
  void Burst();
  /// Restarts the rising loop.
  void Rise();

  float height = 220;
  float seconds = 1.2f;

 protected:
  void Update() override;

 private:
  engine::Color color_;
  float width_ = 100;
  float clock_ = 0;
  bool burst_ = false;
};

}  // namespace game
