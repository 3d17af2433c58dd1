/*
 * Picks the picture of a pipe cell from the mask of its pipe neighbours and keeps the collider's
 * outline in step with it. Init recomputes the mask each time, and a reused cell whose mask is
 * unchanged is left alone. Otherwise the picture is chosen before SetSize, because the scale comes
 * from the size of the sprite drawn. Straight horizontal pieces also draw a number from a shared
 * counter, which decides who gets a decoration.
 */
#include "game/items/level_item_pipe.h"

#include "engine/core/game_object.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/item_dice.h"
#include "game/items/item_template_parts.h"
#include "game/level/level_item_sprite.h"
#include "game/level/level_manager.h"
#include "game/level/vrel_atlas.h"

namespace game {
namespace {

constexpr int kHorizontal = Neighbor::Left | Neighbor::Right;
constexpr int kDecorOrder = 4;

}  // namespace

void LevelItemPipe::Awake() {
  if (!active) active = gameObject().GetComponent<engine::SpriteRenderer>();
  if (!polygonCollider) polygonCollider = gameObject().GetComponent<engine::PolygonCollider2D>();
}

// The mask is the index, so the order of the array must follow the Neighbor bits. The first and
// last entries, no neighbour and all four, share the standalone picture.
const PipePicture* LevelItemPipe::PictureFor(int mask) const {
  const PipePicture* byMask[16] = {&_stanalone, &_rightEnd,  &_leftEnd, &_horizontal, &_lowerEnd, &_rightUp,
                                   &_leftUp,    &_tTop,      &_topEnd,  &_rightDown,  &_leftDown, &_tBottom,
                                   &_vertical,  &_tLeft,     &_tRight,  &_stanalone};
  return mask >= 0 && mask < 16 ? byMask[mask] : nullptr;
}

void LevelItemPipe::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  const int mask = grid.GetAtlasNeighbors(x, y).GetSimilarNeighbors(ItemType::Pipe);
  if (IsNeedInitialise(grid, x, y, w, h)) {
    neighbor = mask;
    UpdateByNeighbors();
    LevelItem::Init(grid, x, y, w, h);
    SetSize(w, h);
    ReleaseColliders(gameObject());
    return;
  }
  if (mask == neighbor) return;
  neighbor = mask;
  UpdateByNeighbors();
  SetSize(w, h);
}

// The counter sits on the parent, so pipes under one parent count together; a pipe without a
// parent counts on its own object. The first number handed out is 1.
int LevelItemPipe::NextHorizontalCount() {
  engine::Transform* parent = transform().parent();
  engine::GameObject& holder = parent ? parent->gameObject() : gameObject();
  auto* counter = holder.GetComponent<PipeDecorCounter>();
  if (!counter) counter = holder.AddComponent<PipeDecorCounter>();
  return ++counter->horizontalCount;
}

void LevelItemPipe::UpdateByNeighbors() {
  const std::shared_ptr<engine::Sprite> before = active ? active->sprite() : nullptr;
  const PipePicture* picture = PictureFor(neighbor);
  if (picture && active) active->SetSprite(picture->sprite);

  bool decorated = false;
  // Every update that finds the piece horizontal takes a new number, so a piece can gain or lose
  // its decoration when its neighbours change.
  if (neighbor == kHorizontal) {
    const int count = NextHorizontalCount();
    if (count % kDecorEvery == 0 && !decorSprites.empty()) {
      decorated = true;
      if (!decor) {
        engine::GameObject* child = engine::GameObject::Create("Decor", &transform());
        child->transform().SetLocalPosition(engine::Vec3(0));
        auto* renderer = child->AddComponent<engine::SpriteRenderer>();
        if (active) renderer->SetSharedMaterial(active->sharedMaterial());
        renderer->SetDrawMode(engine::SpriteRenderer::DrawMode::Simple);
        renderer->SetSortingOrder(kDecorOrder);
        decor = renderer;
      }
      // The dice are seeded with the count, which ties the choice of sprite to the piece's number.
      ItemDice dice(static_cast<std::uint32_t>(count));
      decor->SetSprite(decorSprites[static_cast<std::size_t>(dice.Index(static_cast<int>(decorSprites.size())))]);
    }
  }
  // A piece that no longer qualifies drops the decoration left from an earlier update.
  if (!decorated && decor) {
    engine::Destroy(&decor->gameObject());
    decor = nullptr;
  }

  // The outline is rewritten only when the sprite really changed, since it belongs to the picture.
  if (picture && active && active->sprite() != before && polygonCollider) {
    polygonCollider->SetPathCount(static_cast<int>(picture->outline.size()));
    for (std::size_t i = 0; i < picture->outline.size(); ++i) {
      polygonCollider->SetPath(static_cast<int>(i), picture->outline[i]);
    }
  }
}

void LevelItemPipe::SetSize(int w, int h) {
  LevelItem::SetSize(w, h);
  const engine::Vec2 drawn = active ? active->size() : engine::Vec2(0);
  // Without a drawn size the scale stays as it is, which avoids dividing by zero. A sprite twice
  // as wide as a cell gets an x scale of 0.5.
  if (drawn.x <= 0 || drawn.y <= 0) return;
  transform().SetLocalScale({LevelManager::GRID_SIZE / drawn.x, LevelManager::GRID_SIZE / drawn.y, 1});
}

void LevelItemPipe::SetPosition(int x, int y) {
  LevelItem::SetPosition(x, y);
  transform().SetPosition(PlaceOverCells(active.Get(), map_x, map_y, Width(), Height()));
}

}  // namespace game
