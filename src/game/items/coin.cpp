/*
 * Counts the coin if there is a game state, then plays the sound, the flight to the HUD and the
 * particles. PickUp may detach the particle system, and OnDestroy then has to remove it.
 */
#include "game/items/coin.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "game/foundation/audio_config_database.h"
#include "game/level/game_state_controller.h"

namespace game {

void Coin::PickUp(GameStateController* state) {
  if (state) ++state->ActualCoin;
  PlaySound(&AudioConfigDatabase::smallCandyPickUpSound);
  FlyToHud(sprite, FlyUpTypes::Coin);
  if (engine::ParticleSystem* ps = collPS.Get()) {
    // Out from under the hidden coin, so it can play where it stands.
    if (ps->transform().IsChildOf(&transform())) ps->transform().SetParent(transform().parent(), true);
    PlayParticles(ps->gameObject());
  }
}

void Coin::OnDestroy() {
  engine::ParticleSystem* ps = collPS.Get();
  // Once detached, the particles no longer go with the coin. Those still below it are destroyed
  // along with it.
  if (ps && !ps->transform().IsChildOf(&transform())) engine::Destroy(&ps->gameObject());
}

}  // namespace game
