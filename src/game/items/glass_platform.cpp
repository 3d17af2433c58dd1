/*
 * Switches a glass pane between whole and broken through state_, which decides whether a touch
 * still counts. A player's collision in the Normal state leads to Break, and Restart reverts the
 * same sprite, pane and collider changes, so whatever one of the two alters the other has to alter
 * back.
 */
#include "game/items/glass_platform.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/sound_manager.h"
#include "game/items/item_template_parts.h"
#include "game/items/player_contact.h"

namespace game {

void GlassPlatform::OnCreated() { collider_ = gameObject().GetComponent<engine::BoxCollider2D>(); }

void GlassPlatform::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  // Has to be read before the base Init, which may change the answer; the colliders are released
  // only if the item was not yet initialised.
  const bool first = !isInitialised();
  LevelItemSprite::Init(grid, x, y, w, h);
  if (first) ReleaseColliders(gameObject());
}

void GlassPlatform::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (state_ == galssStates::Normal && IsPlayerCollider(*collision.collider)) Break();
}

void GlassPlatform::Break() {
  // With the state off Normal, further contacts are ignored until Restart.
  state_ = galssStates::Damaged;
  if (renderer) renderer->SetSprite(damagedGlassPlatfrom);
  if (collider_) collider_->SetIsTrigger(true);
  if (glassRender) glassRender->gameObject().SetActive(false);
  SoundManager* sound = SoundManager::Instance();
  const AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  if (sound && audio) sound->CreateOneShot(audio->glassPlatform);
}

void GlassPlatform::Restart() {
  state_ = galssStates::Normal;
  if (renderer) renderer->SetSprite(normalGlassPlatfrom);
  if (glassRender) glassRender->gameObject().SetActive(true);
  if (collider_) collider_->SetIsTrigger(false);
}

}  // namespace game
