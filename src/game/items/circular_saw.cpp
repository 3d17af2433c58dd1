#include "game/items/circular_saw.h"

#include "engine/core/game_object.h"
#include "game/items/item_template_parts.h"
#include "game/items/kill_on_touch.h"
#include "game/level/level_manager.h"
#include "game/level/vrel_atlas.h"
#include "game/run/character_mover.h"

namespace game {
namespace {

// Plain and spiked ground hold a saw; moving and electric ground do not.
bool HoldsSaw(ItemType t) {
  const int code = static_cast<int>(t);
  return code >= static_cast<int>(ItemType::Ground) && code <= static_cast<int>(ItemType::GroundWithBoothSpikes);
}

}  // namespace

void CircularSaw::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  if (IsNeedInitialise(grid, x, y, w, h)) {
    const bool first = !isInitialised();
    LevelItem::Init(grid, x, y, w, h);
    if (first) ReleaseColliders(gameObject());
  } else {
    SetPosition(x, y);
  }
}

void CircularSaw::SetPosition(int x, int y) {
  LevelItem::SetPosition(x, y);
  constexpr float kCell = LevelManager::GRID_SIZE;
  constexpr float kHalf = LevelManager::GRID_HALF_SIZE;
  float shift = 0;
  if (vrelAtlas) {
    if (HoldsSaw(vrelAtlas->GetAtlasItem(map_x, map_y + 1))) shift += kHalf;
    if (HoldsSaw(vrelAtlas->GetAtlasItem(map_x, map_y - 1))) shift -= kHalf;
  }
  transform().SetPosition({static_cast<float>(map_x) * kCell + kHalf, static_cast<float>(map_y) * kCell + kHalf + shift, 0});
}

void CircularSaw::OnTriggerEnter2D(engine::Collider2D& other) {
  if (CharacterMover* blob = TouchingBlob(other)) blob->Die(true, evenWithHelmet, true);
}

}  // namespace game
