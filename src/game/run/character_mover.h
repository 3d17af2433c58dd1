#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class CircleCollider2D;
}  // namespace engine

namespace game {

/// The running blob, on the object whose colliders are tagged "Player". For
/// now it knows how it dies and which modifier states it is in; its running,
/// jumping and squashing come with the run.
class CharacterMover : public engine::Behaviour {
 public:
  static constexpr const char* kPlayerTag = "Player";
  /// How long a death the helmet absorbed keeps the blob safe, in game seconds.
  static constexpr float kImmortalitySeconds = 0.5f;

  /// The one way the blob dies. Nothing happens in its first moments
  /// (`immortal`) or while the level's invincibility cheat is on; a worn
  /// helmet absorbs the death unless `evenKillWithHelmet`, and so does the
  /// short window after it (`currentlyInvincible`). A death ends the run
  /// once: GameStateController::OnGameEnding(false).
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
  /// A spring was touched; the blob hands itself to the spring next frame.
  bool springActivated = false;
  /// A spring carries the blob (its body is kinematic meanwhile).
  bool springing = false;
  /// Set by the template: the blob's body shape, whose centre is where it is.
  engine::Handle<engine::CircleCollider2D> physicalCollider;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// `currentlyInvincible` for kImmortalitySeconds of scaled time.
  engine::Routine GrantTemporaryImmortality();

  bool dead_ = false;
  engine::ScopedConnection jetPackPickUp_;
};

}  // namespace game
