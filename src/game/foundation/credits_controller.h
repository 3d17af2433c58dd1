#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine::ui {
class ScrollRect;
}  // namespace engine::ui

namespace game {

/// Scrolls the credits down by itself, wrapping from the bottom to the top,
/// and lets the player drag them in between. The drag calls are bound to
/// the view's drag events.
class CreditsController : public engine::Behaviour {
 public:
  void OnDragBegin();
  /// Resumes from where the player left the view.
  void OnDragEnd();

  engine::Handle<engine::ui::ScrollRect> scroll;
  /// Normalised positions per second of game time.
  float _speed = 0.05f;
  float normalisedPos = 1;
  bool onDrag = false;

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace game
