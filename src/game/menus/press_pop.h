#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/event_handlers.h"

namespace game {

/// Beside a button: it shrinks a little while pressed and springs back with
/// a small overshoot when let go, on real time (menus pop over a paused game).
/// Only while the button takes input.
class PressPop : public engine::Behaviour,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler {
 public:
  static constexpr float kPressedScale = 0.93f;
  static constexpr float kReleaseSeconds = 0.18f;

  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;

 protected:
  void OnDisable() override;
  void Update() override;

 private:
  void SetScale(float scale);

  bool pressed_ = false;
  // Seconds since the release; negative while nothing springs.
  float released_ = -1;
};

}  // namespace game
