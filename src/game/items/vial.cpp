/*
 * Turns a picked-up vial into a count, a flight to the HUD, a sound and a splash. The splash is
 * made once from a template, then moved to the vial and replayed at each pickup. A reset stops it,
 * and destroying the vial destroys it too.
 */
#include "game/items/vial.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/audio_config_database.h"
#include "game/level/game_state_controller.h"

namespace game {
namespace {

// The run's counter and the HUD counter of each vial id; the black vial has none.
int* CounterOf(GameStateController& state, int id) {
  // The counters close the gap left by id 2: id 1 counts in vial2, id 3 in vial3. TargetOf must
  // keep the same mapping.
  switch (id) {
    case 0: return &state.vial1;
    case 1: return &state.vial2;
    case 3: return &state.vial3;
    case 4: return &state.vial4;
    default: return nullptr;
  }
}

std::optional<FlyUpTypes> TargetOf(int id) {
  switch (id) {
    case 0: return FlyUpTypes::Vial1;
    case 1: return FlyUpTypes::Vial2;
    case 3: return FlyUpTypes::Vial3;
    case 4: return FlyUpTypes::Vial4;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<ItemType> Vial::VialCode(int id) {
  // Checked before the cast, so an id such as 5 gives no code instead of some other item's.
  if (id < 0 || id > 4) return std::nullopt;
  return static_cast<ItemType>(static_cast<int>(ItemType::PickupVial0) + id);
}

void Vial::Start() {
  if (!ps) MakeSplash();
}

void Vial::MakeSplash() {
  // Without a path or a registered template ps stays empty, and the pickup simply has no splash.
  if (collPS.empty() || !engine::Resources::HasTemplate(collPS)) return;
  ps = engine::Resources::Instantiate(collPS, transform().parent());
}

void Vial::PickUp(GameStateController* state) {
  // With no state nothing is counted, but the flight, sound and splash still follow.
  if (int* counter = state ? CounterOf(*state, id) : nullptr) ++*counter;
  if (auto target = TargetOf(id)) {
    const engine::SpriteRenderer* picture = render.Get();
    FlyToHud(picture ? picture->sprite() : nullptr, *target);
  }
  PlaySound(&AudioConfigDatabase::bigCandyPickUpSound);
  if (engine::GameObject* splash = ps.Get()) {
    splash->transform().SetPosition(transform().position());
    PlayParticles(*splash);
  }
}

void Vial::ResetItem() {
  if (engine::GameObject* splash = ps.Get()) {
    for (auto* system : splash->GetComponentsInChildren<engine::ParticleSystem>(true)) system->Stop(true);
  } else {
    MakeSplash();
  }
  Collectible::ResetItem();
}

void Vial::OnDestroy() {
  // The splash is a sibling, so it would outlive the vial if it were not destroyed here.
  if (engine::GameObject* splash = ps.Get()) engine::Destroy(splash);
}

}  // namespace game
