/*
 * Places level items on the grid and tests them, or areas, for overlap with cells. Init takes in
 * size, grid and position and then sets up the child, while SetPosition keeps the anchor inside
 * the grid and carries the child's link along with it.
 */
#include "game/level/level_item.h"

#include <algorithm>

#include "game/level/level_item_child.h"
#include "game/level/level_manager.h"
#include "game/level/vrel_atlas.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;

engine::Vec2 CellCentre(int x, int y) {
  return {static_cast<float>(x) * kCell + kCell / 2, static_cast<float>(y) * kCell + kCell / 2};
}

}  // namespace

bool AreaHoldsCellCentre(const engine::Rect& area, int x, int y) { return area.Contains(CellCentre(x, y)); }

bool AreaOverlapsCells(const engine::Rect& area, int x, int y, int w, int h) {
  const engine::Vec2 a = CellCentre(x, y);
  const engine::Vec2 b = CellCentre(x + w, y + h);
  // Strict comparisons: an area that merely touches the edge of the span does not overlap it.
  return area.xMin() < b.x && a.x < area.xMax() && area.yMin() < b.y && a.y < area.yMax();
}

IAtlasChanged* LevelItem::AtlasListener() const {
  // Null is a valid cached answer, hence the separate flag. A first call from a base constructor
  // would cache the wrong one, as the derived type does not exist yet.
  if (!atlasListenerKnown_) {
    atlasListener_ = dynamic_cast<IAtlasChanged*>(const_cast<LevelItem*>(this));
    atlasListenerKnown_ = true;
  }
  return atlasListener_;
}

bool LevelItem::IsOverLap(int x, int y) const {
  // The far edges are exclusive: an item at x = 4 of width 2 covers columns 4 and 5.
  return PosX() <= x && x < PosX() + Width() && PosY() <= y && y < PosY() + Height();
}

bool LevelItem::IsOverLap(int x, int y, int w, int h) const {
  return PosX() < x + w && x < PosX() + Width() && PosY() < y + h && y < PosY() + Height();
}

bool LevelItem::IsNeedInitialise(const VrelAtlas& grid, int x, int y, int w, int h) const {
  return !initialised || x != PosX() || y != PosY() || w != Width() || h != Height() || &grid != vrelAtlas;
}

void LevelItem::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  if (!IsNeedInitialise(grid, x, y, w, h)) return;
  width = w;
  height = h;
  // Set before SetPosition, which clamps only when there is a grid.
  vrelAtlas = &grid;
  SetPosition(x, y);
  if (LevelItemChild* c = Child()) {
    // Without a link the child goes to the right-hand neighbour: (6, 3) for an item at (5, 3).
    AtlasPosition cell{x + 1, y};
    if (auto link = grid.GetLinkedAtlasPosition(x, y)) cell = *link;
    c->Init(*this, grid, cell.x, cell.y);
  }
  initialised = true;
}

void LevelItem::SetSize(int w, int h) {
  width = w;
  height = h;
}

void LevelItem::SetPosition(int x, int y) {
  if (vrelAtlas) {
    // The inner max keeps the upper bound at 0 for an empty grid, since std::clamp needs low <=
    // high.
    x = std::clamp(x, 0, std::max(0, vrelAtlas->Width() - 1));
    y = std::clamp(y, 0, std::max(0, vrelAtlas->Height() - 1));
    LevelItemChild* c = Child();
    if (c && c->isInitialised() && (x != map_x || y != map_y)) {
      // The link object moves to the new anchor, so the child keeps its cell.
      if (auto link = vrelAtlas->GetLinkedAtlasPosition(map_x, map_y)) {
        vrelAtlas->DelLinkedAtlasPosition(map_x, map_y);
        vrelAtlas->SetLinkedAtlasPosition(x, y, std::move(link));
      }
    }
  }
  // Stored last, because the link is looked up under the old anchor.
  map_x = x;
  map_y = y;
}

}  // namespace game
