#include "game/run/cage_pivot_rotation.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace game {

void CagePivotRotation::Awake() {
  // Strictly below 1, so two copies never share the phase of a full turn.
  startingOffset = std::fmod(engine::Random::value(), 1.0f);
}

float CagePivotRotation::AngleAt(float seconds) const {
  const float wave = (std::sin(seconds * rotationSpeed + startingOffset * std::numbers::pi_v<float>) + 1) / 2;
  return startAngleZ + (endAngleZ - startAngleZ) * wave;
}

void CagePivotRotation::Update() {
  rotationAxis = engine::Vec3(0, 0, AngleAt(fTimer));
  transform().SetEulerAngles(rotationAxis);
  fTimer += engine::Time::deltaTime();
}

}  // namespace game
