#pragma once

#include <cstdint>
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
/// growing before its mesh would pass 32766 vertices), as do the unknown codes
/// below 20. Codes 20 to 25 form vertical runs one column wide; every other
/// code makes one item per cell.
std::vector<CreationData> CollectItemRuns(const VrelAtlas& grid);
/// The runs anchored in columns first..last, in the order of the whole
/// grid's build. Exact only when no rectangle of the grid crosses the
/// window's edges (see RectanglesMayCross).
std::vector<CreationData> CollectItemRuns(const VrelAtlas& grid, int first, int last);
/// Whether a rectangle may go on from column x into column x + 1: the two
/// columns hold the same vertical run of a rectangle code. False means no
/// rectangle crosses between them.
bool RectanglesMayCross(const VrelAtlas& grid, int x);
/// Where the run comes in CollectItemRuns of a grid `gridWidth` wide: runs
/// sorted by it are in build order.
std::uint64_t BuildOrderKey(const CreationData& run, int gridWidth);

}  // namespace game
