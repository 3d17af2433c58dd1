/*
 * Picks a sprite with dice seeded from the object's world position, or switches the object off
 * before an empty list can be indexed.
 */
#include "game/items/random_sprite.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/item_dice.h"

namespace game {

void RandomSprite::Start() {
  if (sprites.empty()) {
    gameObject().SetActive(false);
    return;
  }
  const engine::Vec3 p = transform().position();
  // Cells are tenths of a unit; floor keeps -0.05 in cell -1, where a plain cast would give 0.
  ItemDice dice = ItemDice::ForCell(static_cast<int>(std::floor(p.x * 10)), static_cast<int>(std::floor(p.y * 10)));
  if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) {
    renderer->SetSprite(sprites[static_cast<std::size_t>(dice.Index(static_cast<int>(sprites.size())))]);
  }
}

}  // namespace game
