#include "game/level/level_item_child.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/level/level_manager.h"
#include "game/level/vrel_atlas.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;

engine::Vec2 CellCentre(int x, int y) {
  return {static_cast<float>(x) * kCell + kCell / 2, static_cast<float>(y) * kCell + kCell / 2};
}

}  // namespace

void LevelItemChild::Init(LevelItem& parent, VrelAtlas& grid, int x, int y) {
  parent_ = &parent;
  LevelItem::Init(grid, x, y, 1, 1);
}

void LevelItemChild::SetPosition(int x, int y) {
  if (vrelAtlas) {
    LevelItem* p = Parent();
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
  const engine::Vec2 centre = CellCentre(map_x, map_y);
  gameObject().transform().SetPosition({centre.x, centre.y, 0});
}

engine::Vec2 LevelItemChild::VisualPosition() const {
  const engine::Vec3 p = gameObject().transform().position();
  return engine::Vec2(p.x, p.y) + visualOffset - VisualSize() / 2.0f;
}

bool LevelItemChild::IsVisualOverlap(int x, int y) const {
  const engine::Vec2 c = CellCentre(x, y);
  const engine::Vec2 lo = VisualPosition();
  const engine::Vec2 hi = lo + VisualSize();
  return c.x >= lo.x && c.x <= hi.x && c.y >= lo.y && c.y <= hi.y;
}

bool LevelItemChild::IsVisualOverlap(int x, int y, int w, int h) const {
  const engine::Vec2 a = CellCentre(x, y);
  const engine::Vec2 b = CellCentre(x + w, y + h);
  const engine::Vec2 lo = VisualPosition();
  const engine::Vec2 hi = lo + VisualSize();
  return lo.x < b.x && a.x < hi.x && lo.y < b.y && a.y < hi.y;
}

}  // namespace game
