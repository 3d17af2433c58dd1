#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"

namespace game {

/// Floats a pickup's picture gently up and down around where it was put, so
/// the pickups of a level look alive; neighbours move a little out of step,
/// like a wave. Moves only its own object (the picture, not the trigger).
/// Sleeps while no camera sees the picture on its object.
class Hover : public engine::Behaviour {
 public:
  /// World units up and down, and seconds for one swing.
  float amplitude = 0.07f;
  float period = 1.8f;

 protected:
  void Start() override;
  void Update() override;

 private:
  float baseY_ = 0;
  float phase_ = 0;
  engine::ScopedConnection shown_;
  engine::ScopedConnection hidden_;
};

}  // namespace game
