/*
 * Places a saw blade in its cell, pushed towards neighbouring ground, and kills the blob on
 * contact. Init either sets the item up or just places it again, and SetPosition reads the atlas
 * cells above and below to find the shift. No used state is kept, so each new entry calls Die
 * again.
 */
#include "game/items/circular_saw.h"

#include "engine/core/game_object.h"
#include "game/items/item_template_parts.h"
#include "game/items/player_contact.h"
#include "game/level/level_manager.h"
#include "game/level/vrel_atlas.h"
#include "game/run/character_mover.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;
constexpr float kHalfCell = LevelManager::GRID_HALF_SIZE;

// Solid ground a saw cuts into: the plain and the spiked kinds.
bool IsSawGround(ItemType type) {
  const auto code = static_cast<unsigned>(type);
  // Relies on the order of ItemType: a kind inserted between these two counts as ground here.
  return code >= static_cast<unsigned>(ItemType::Ground) && code <= static_cast<unsigned>(ItemType::GroundWithBoothSpikes);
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
  // Ground only above moves the centre up half a cell, onto the border between the cells; ground
  // on both sides cancels to 0.
  float shift = 0;
  if (const VrelAtlas* grid = Atlas()) {
    if (IsSawGround(grid->GetAtlasItem(map_x, map_y + 1))) shift += kHalfCell;
    if (IsSawGround(grid->GetAtlasItem(map_x, map_y - 1))) shift -= kHalfCell;
  }
  gameObject().transform().SetPosition(
      {static_cast<float>(map_x) * kCell + kHalfCell, static_cast<float>(map_y) * kCell + kHalfCell + shift, 0});
}

void CircularSaw::OnTriggerEnter2D(engine::Collider2D& other) {
  if (CharacterMover* blob = PlayerBlob(other)) blob->Die(true, evenWithHelmet, true);
}

}  // namespace game
