/*
 * Stretches one picture over a run of cells and places its object to match. The one-cell size read
 * at creation is the base for each later resize, and the position is worked out from the picture's
 * pivot and the number of cells, so the size has to be set before the position.
 */
#include "game/level/level_item_sprite.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/level_manager.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;

// How far the pivot of a picture stretched by `extra` lies from its one-cell place.
float Lerp(float extra, float t) { return extra * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void LevelItemSprite::Awake() {
  renderer = gameObject().GetComponent<engine::SpriteRenderer>();
  // Read before any stretching: taken later, the size would already hold extra cells and each
  // resize would add to them.
  if (renderer) spriteSize = renderer->size();
  OnCreated();
}

void LevelItemSprite::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  if (!IsNeedInitialise(grid, x, y, w, h)) return;
  LevelItem::Init(grid, x, y, w, h);
  SetSize(w, h);
  SetPosition(x, y);
}

void LevelItemSprite::SetSize(int w, int h) {
  LevelItem::SetSize(w, h);
  if (renderer) {
    // Only cells beyond the first add length: w = 3 gives spriteSize.x plus two cells.
    renderer->SetSize({static_cast<float>(w - 1) * kCell + spriteSize.x, static_cast<float>(h - 1) * kCell + spriteSize.y});
  }
}

void LevelItemSprite::SetPosition(int x, int y) {
  LevelItem::SetPosition(x, y);
  gameObject().transform().SetPosition(PlaceOverCells(renderer.Get(), map_x, map_y, Width(), Height()) + posOffset);
}

engine::Vec3 PlaceOverCells(const engine::SpriteRenderer* renderer, int x, int y, int w, int h) {
  engine::Vec2 local{0};
  const engine::Sprite* sprite = renderer ? renderer->sprite().get() : nullptr;
  // Without a usable picture local stays 0 and the object stands at the centre of its first cell.
  if (sprite && sprite->rect().width > 0 && sprite->rect().height > 0) {
    const engine::Rect& r = sprite->rect();
    const engine::Vec2 pivot = sprite->pivot() * engine::Vec2(r.width, r.height);  // pixels from the lower-left
    const float ppu = sprite->pixelsPerUnit();
    const engine::Vec2 toCentre{(r.width / 2 - pivot.x) / ppu, (r.height / 2 - pivot.y) / ppu};
    // With a centred pivot toCentre is 0 and w = 3 gives ex = one cell, the middle of the three.
    const float ex = Lerp(static_cast<float>(w - 1) * kCell, pivot.x / r.width);
    const float ey = Lerp(static_cast<float>(h - 1) * kCell, pivot.y / r.height);
    local.x = renderer->flipX() ? toCentre.x + ex : ex - toCentre.x;
    local.y = renderer->flipY() ? toCentre.y + ey : ey - toCentre.y;
  }
  return {static_cast<float>(x) * kCell + local.x + kCell / 2, static_cast<float>(y) * kCell + local.y + kCell / 2, 0};
}

}  // namespace game
