#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Rigidbody2D;
}  // namespace engine

namespace game {

/// A chain hanging on the world map that swings with the map's scrolling:
/// each physics step its last link is pushed by the map's velocity plus a
/// random sideways jitter of up to `randomization`.
class PhysicsDrivenChain : public engine::Behaviour {
 public:
  engine::Handle<engine::Rigidbody2D> lastPart;
  float randomization = 5;

 protected:
  void FixedUpdate() override;
};

}  // namespace game
