#pragma once

#include "engine/core/behaviour.h"

namespace game {

/// A spike surface: a solid touch of the blob kills it, unless it is in the
/// moment of safety after a helmet save. Paint that lands on an object
/// carrying it stays where it landed instead of riding along.
class SpikeKillOnContact : public engine::Behaviour {
 protected:
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
