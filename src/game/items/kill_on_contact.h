#pragma once

#include "engine/core/behaviour.h"

namespace game {

/// A kill zone: the blob dies, after the physics step, when one of its
/// colliders enters a trigger on this object or starts touching a solid
/// shape of it. The terrain's spike strips and electric bands, the spike
/// columns and the floating spikes carry it as well as plain zones. Die
/// decides whether a helmet or the moment after a helmet save spares the blob.
class KillOnContact : public engine::Behaviour {
 public:
  /// Set by the template: neither the helmet nor the moment after it saves the blob.
  bool evenWithHelmet = false;

 protected:
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
