/*
 * Keeps the movable half of a two-part item within the grid and level with or right of its parent.
 * A move ends by writing the cell it really got into the parent's link, so the link follows the
 * object, while the pick tests work from the object's world position.
 */
#include "game/level/level_item_child.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/level/level_manager.h"
#include "game/level/vrel_atlas.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;


}  // namespace

void LevelItemChild::Init(LevelItem& parent, VrelAtlas& grid, int x, int y) {
  parent_ = &parent;
  LevelItem::Init(grid, x, y, 1, 1);
}

void LevelItemChild::SetPosition(int x, int y) {
  if (vrelAtlas) {
    LevelItem* p = Parent();
    // The base clamps once more after this, so map_x and map_y, not the arguments, go into the
    // link and the world position.
    if (p) x = std::max(x, p->PosX());
    LevelItem::SetPosition(x, y);
    if (p) {
      if (auto link = vrelAtlas->GetLinkedAtlasPosition(p->PosX(), p->PosY())) {
        *link = AtlasPosition{map_x, map_y};
      } else {
        vrelAtlas->SetLinkedAtlasPosition(p->PosX(), p->PosY(), AtlasPosition{map_x, map_y});
      }
    }
  } else {
    LevelItem::SetPosition(x, y);
  }
  gameObject().transform().SetPosition(
      {static_cast<float>(map_x) * kCell + kCell / 2, static_cast<float>(map_y) * kCell + kCell / 2, 0});
}

engine::Vec2 LevelItemChild::VisualPosition() const {
  const engine::Vec3 p = gameObject().transform().position();
  // The area is centred on the object plus its offset: 2.1 by 2.1 around (5, 5) starts at (3.95,
  // 3.95).
  return engine::Vec2(p.x, p.y) + visualOffset - VisualSize() / 2.0f;
}

std::optional<engine::Rect> LevelItemChild::VisualArea() const {
  const engine::Vec2 lo = VisualPosition();
  const engine::Vec2 size = VisualSize();
  return engine::Rect{lo.x, lo.y, size.x, size.y};
}

bool LevelItemChild::IsVisualOverlap(int x, int y) const { return AreaHoldsCellCentre(*VisualArea(), x, y); }

bool LevelItemChild::IsVisualOverlap(int x, int y, int w, int h) const {
  return AreaOverlapsCells(*VisualArea(), x, y, w, h);
}

}  // namespace game
