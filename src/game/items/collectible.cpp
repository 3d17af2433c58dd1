/*
 * Takes an item from its placing to its pickup and back. Init and SetPosition stand it in its
 * cell, the current blob's first touch hides it and hands over to the subclass's PickUp, and
 * ResetItem makes it ready again at the noted place. The helpers at the end give PickUp its
 * flight, sound and particles.
 */
#include "game/items/collectible.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/sound_manager.h"
#include "game/items/blob_contacts.h"
#include "game/items/cell_centre.h"
#include "game/items/fly_up.h"
#include "game/items/item_template_parts.h"
#include "game/level/game_state_controller.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"

namespace game {

void Collectible::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  const bool first = !isInitialised();
  LevelItem::Init(grid, x, y, w, h);
  // The flag was read before the base Init, so colliders are released on the first placing only,
  // and only once the item stands in its cell.
  if (first) ReleaseColliders(gameObject());
}

void Collectible::SetPosition(int x, int y) {
  LevelItem::SetPosition(x, y);
  // Uses the cell the base has stored, not the arguments.
  startPos = CellCentre(map_x, map_y);
  transform().SetPosition(startPos);
}

void Collectible::ResetItem() {
  collected_ = false;
  transform().SetPosition(startPos);
  gameObject().SetActive(true);
}

void Collectible::OnTriggerEnter2D(engine::Collider2D& other) {
  // Two of the blob's colliders entering in one step must not count twice.
  if (collected_ || !IsCurrentBlob(other)) return;
  // Set before the object is hidden and PickUp runs, so a trigger call arriving during either
  // stops at the guard above.
  collected_ = true;
  gameObject().SetActive(false);
  PickUp(GameStateController::Instance());
}

void Collectible::FlyToHud(std::shared_ptr<engine::Sprite> sprite, FlyUpTypes type) const {
  FlyUp* layer = FlyUp::Instance();
  const CharacterHandler* handler = CharacterHandler::Instance();
  const CharacterMover* blob = handler ? handler->ActualCharacter() : nullptr;
  const engine::Vec3 from = blob ? blob->transform().position() : startPos;
  const auto start = layer ? layer->StartPointOf(from) : std::nullopt;
  // No flight means no landing to redraw the counter, so it is redrawn here.
  if (!start) {
    RedrawHudCounters();
    return;
  }
  layer->UseFlyUpObject(std::move(sprite), *start, type);
}

void Collectible::PlaySound(CustomClip AudioConfigDatabase::*clip) {
  SoundManager* sound = SoundManager::Instance();
  const AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  if (sound && audio) sound->CreateOneShot(audio->*clip);
}

void Collectible::PlayParticles(engine::GameObject& effect) {
  for (engine::ParticleSystem* ps : effect.GetComponentsInChildren<engine::ParticleSystem>()) {
    // Stopping first makes a system still running from an earlier pickup start over.
    ps->Stop(true);
    ps->Play();
  }
}

}  // namespace game
