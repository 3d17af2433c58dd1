#include "game/run/character_mover.h"

#include "game/level/game_state_controller.h"
#include "game/services/plugin_manager.h"

namespace game {

void CharacterMover::Die(bool dieWithSoundEffect, bool evenKillWithHelmet, bool shouldSplatter) {
  if (dead_ || immortal || PluginManager::invincible()) return;
  if (wearingHelmet && !evenKillWithHelmet) {
    wearingHelmet = false;
    currentlyInvincible = true;
    return;
  }
  dead_ = true;
  if (GameStateController* state = GameStateController::Instance()) state->EndGame(false);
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
