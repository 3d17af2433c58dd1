#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

/// The small motion that makes a hazard read as alive: moving spikes poke
/// out and back along their object's up axis, electric bands flicker, saws
/// spin. Neighbours are out of step by their world x, so a row of them
/// moves as a wave. Purely visual; it changes no collider's size, and only
/// what a camera shows moves.
class HazardMotion : public engine::Behaviour {
 public:
  enum class Kind { Poke, Flicker, Spin };

  Kind kind = Kind::Poke;
  /// Poke: how far out, in world units; Flicker: the lowest brightness (0..1).
  float amount = 0.2f;
  /// Poke and Flicker: seconds per cycle; Spin: degrees per second (negative: clockwise).
  float speed = 1;
  /// The renderer that flickers and whose visibility starts the motion
  /// (set by the template; else the one on its object).
  engine::Handle<engine::SpriteRenderer> target;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Vec3 home_{0};
  engine::Color colour_;
};

}  // namespace game
