#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Collider2D;
}  // namespace engine

namespace game {

class CharacterMover;

/// The running blob a collider belongs to: the CharacterMover on the
/// collider's object (or above it) when the collider is tagged "Player";
/// null for anything else.
CharacterMover* TouchingBlob(const engine::Collider2D& other);

/// Ends the run of the blob that touches its object: a "Player" collider
/// that starts touching its solid shape or enters its trigger calls that
/// blob's Die(true, evenWithHelmet, true), after the physics step. The
/// terrain's spike strips, electric bands, spike platforms and floating
/// spikes carry it: their shapes are solid, which KillOnContact (triggers
/// only) does not hear. Die decides whether a helmet or a safe window saves
/// the blob.
class KillOnTouch : public engine::Behaviour {
 public:
  /// Set by the template: a helmet does not save the blob.
  bool evenWithHelmet = false;

 protected:
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
