#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"

namespace game {

/// Swings its object back and forth about z between two angles, each copy
/// at its own phase: hanging cages, signs and lamps.
class CagePivotRotation : public engine::Behaviour {
 public:
  /// The z angle in degrees after `seconds` of swinging.
  float AngleAt(float seconds) const;

  float rotationSpeed = 1;
  float startAngleZ = -5;
  float endAngleZ = 5;
  /// Drawn in [0, 1) when the component is created.
  float startingOffset = 0;
  float fTimer = 0;
  engine::Vec3 rotationAxis{0};

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
