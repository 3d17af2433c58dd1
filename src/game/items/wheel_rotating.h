#pragma once

#include "engine/core/behaviour.h"

namespace game {

/// A turning wheel: it turns by `speed` degrees about its own z axis every
/// physics step, and the blob dies when it enters a trigger on its object.
/// On an object without a collider it only turns (a saw's blade).
class WheelRotating : public engine::Behaviour {
 public:
  /// Set by the template: degrees per physics step, counter-clockwise.
  float speed = 1;

 protected:
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
