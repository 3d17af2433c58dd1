#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"

namespace game {

/// Scales its object by how much wider the screen is than the design screen
/// (aspect ratio against aspect ratio), once, when created.
class ScaleWithScreen : public engine::Behaviour {
 public:
  /// Width and height of the design screen.
  engine::Vec2 referenceScreen{1920, 1080};
  float refRatio = 0;
  float currRatio = 0;

 protected:
  void Awake() override;
};

}  // namespace game
