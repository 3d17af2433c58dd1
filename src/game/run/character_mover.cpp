#include "game/run/character_mover.h"

#include "engine/core/time.h"
#include "game/level/game_state_controller.h"
#include "game/services/plugin_manager.h"

namespace game {

void CharacterMover::Die(bool dieWithSoundEffect, bool evenKillWithHelmet, bool shouldSplatter) {
  if (dead_ || immortal || PluginManager::invincible()) return;
  if (wearingHelmet && !evenKillWithHelmet) {
    wearingHelmet = false;
    if (gameObject().activeInHierarchy()) StartRoutine(GrantTemporaryImmortality());
    return;
  }
  if (currentlyInvincible && !evenKillWithHelmet) return;
  dead_ = true;
  if (GameStateController* state = GameStateController::Instance()) state->EndGame(false);
}

engine::Routine CharacterMover::GrantTemporaryImmortality() {
  currentlyInvincible = true;
  for (float left = kImmortalitySeconds; left > 0; left -= engine::Time::deltaTime()) co_await engine::NextFrame{};
  currentlyInvincible = false;
}

void CharacterMover::InverseGravity(bool inverse) { gravityInversed = inverse; }

void CharacterMover::JetPackPickedUp(bool wearing) { wearingJetpack = wearing; }

void CharacterMover::OnEnable() {
  if (GameStateController* state = GameStateController::Instance()) {
    jetPackPickUp_ = state->OnJetPackPickUp().Add(this, &CharacterMover::JetPackPickedUp);
  }
}

void CharacterMover::OnDisable() { jetPackPickUp_.Disconnect(); }

}  // namespace game
