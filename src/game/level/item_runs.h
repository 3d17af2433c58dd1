#pragma once

#include <vector>

#include "game/level/item_type.h"

namespace game {

class VrelAtlas;

/// One run of cells that becomes one item; (x, y) is its lower-left cell.
struct CreationData {
  ItemType type = ItemType::Null;
  int x = 0;
  int y = 0;
  int width = 1;
  int height = 1;

  bool operator==(const CreationData&) const = default;
};

/// The items a grid makes, in the order the builder makes them. Terrain codes
/// (1 to 11) form rectangles: maximal vertical runs, merged left to right
/// while they share their bottom row and height (a jelly rectangle stops
/// growing before its mesh would pass 32766 vertices). Codes 20 to 39 form
/// vertical runs one column wide; every other code makes one item per cell.
std::vector<CreationData> CollectItemRuns(const VrelAtlas& grid);

}  // namespace game
