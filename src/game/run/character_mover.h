#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"

namespace game {

/// The running blob, on the object whose colliders are tagged "Player". For
/// now it knows how it dies and which modifier states it is in; its running,
/// jumping and squashing come with the run.
class CharacterMover : public engine::Behaviour {
 public:
  static constexpr const char* kPlayerTag = "Player";

  /// The one way the blob dies. Nothing happens in its first moments
  /// (`immortal`) or while the level's invincibility cheat is on; a worn
  /// helmet absorbs the death unless `evenKillWithHelmet`. A death ends the
  /// run once: GameStateController::OnGameEnding(false).
  void Die(bool dieWithSoundEffect, bool evenKillWithHelmet, bool shouldSplatter);
  /// Into or out of the inverted-gravity state.
  void InverseGravity(bool inverse);
  /// Into or out of the jetpack state; while the blob is enabled, the
  /// jetpack pickups' OnJetPackPickUp calls it.
  void JetPackPickedUp(bool wearing);

  bool isDead() const { return dead_; }

  bool immortal = false;
  bool wearingHelmet = false;
  bool currentlyInvincible = false;
  bool gravityInversed = false;
  bool wearingJetpack = false;
  bool springActivated = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool dead_ = false;
  engine::ScopedConnection jetPackPickUp_;
};

}  // namespace game
