/*
 * Stretches a strip's picture and collider to a number of cells. SetWidth works from the one-cell
 * sizes recorded in Awake, not from the current ones, so repeated calls don't add up.
 */
#include "game/items/ground_spike_item.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/level_manager.h"

namespace game {

void GroundSpikeItem::Awake() {
  renderer = gameObject().GetComponent<engine::SpriteRenderer>();
  collider = gameObject().GetComponent<engine::BoxCollider2D>();
  if (renderer) spriteSize = renderer->size();
  if (collider) colliderSize = collider->size();
  // The remainder past whole cells of 2.1: a picture 2.5 wide leaves 0.4, and three cells are then
  // drawn 6.3 + 0.4 = 6.7 wide.
  leftover = std::fmod(spriteSize.x, LevelManager::GRID_SIZE);
}

void GroundSpikeItem::SetWidth(int width) {
  const float cells = static_cast<float>(width) * LevelManager::GRID_SIZE;
  if (renderer) renderer->SetSize({cells + leftover, spriteSize.y});
  // Grows by whole cells, so the margin at the ends stays that of one cell: 1.9 becomes 4.2 + 1.9
  // = 6.1 for three.
  if (collider) collider->SetSize({cells - LevelManager::GRID_SIZE + colliderSize.x, colliderSize.y});
}

}  // namespace game
