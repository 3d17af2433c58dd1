/*
 * Checks how the cells of a level grid are merged into the items to build: rectangles for ground
 * and jelly, columns for platforms, single cells for pipes and coins. Small grids drawn as text
 * pin down the shapes, and larger ones test the size limit, the build order and the collecting of
 * only a window of columns. Shape tests sort the result first, while the order and window tests
 * compare it as it was collected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "game/level/item_runs.h"
#include "game/level/vrel_atlas.h"

namespace {

using game::CreationData;
using game::ItemType;
using game::VrelAtlas;

// Rows from the top, as the level reads on screen; '.' is empty.
VrelAtlas Grid(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  // The first row sets the width, so there has to be at least one row.
  VrelAtlas grid(static_cast<int>(rows.front().size()), height);
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < static_cast<int>(rows[row].size()); ++x) {
      const char c = rows[row][x];
      const ItemType type = c == 'G'   ? ItemType::Ground
                            : c == 'J' ? ItemType::Jelly
                            : c == 'P' ? ItemType::Platform
                            : c == 'I' ? ItemType::Pipe
                            : c == 'C' ? ItemType::PickupCoin
                                       : ItemType::Null;
      // The text reads from the top but y counts from the bottom: with 3 rows, row 0 lands at y =
      // 2.
      grid.SetAtlasItem(x, height - 1 - row, type);
    }
  }
  return grid;
}

// Orders runs by anchor column, then row, so that the shape cases do not depend on the build
// order.
std::vector<CreationData> Sorted(std::vector<CreationData> runs) {
  std::sort(runs.begin(), runs.end(), [](const CreationData& a, const CreationData& b) {
    return std::tie(a.x, a.y, a.type) < std::tie(b.x, b.y, b.type);
  });
  return runs;
}

// Each expected item is its type, the x and y of its lower left cell, its width and its height.
struct Case {
  const char* name;
  std::vector<std::string> rows;
  std::vector<CreationData> items;  // sorted by anchor
};

class ItemRunsTest : public testing::TestWithParam<Case> {};

TEST_P(ItemRunsTest, CellsMergeIntoTheExpectedItems) {
  EXPECT_EQ(Sorted(game::CollectItemRuns(Grid(GetParam().rows))), GetParam().items);
}

// Neighbouring columns merge only if their runs start and end on the same rows. Block has equal
// columns and gives one 3 by 2 item; in L the left column is 3 high and the right one 2, so they
// stay apart.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ItemRunsTest,
    testing::Values(
        Case{"Block", {"GGG", "GGG"}, {{ItemType::Ground, 0, 0, 3, 2}}},
        Case{"L", {"G.", "GG", "GG"}, {{ItemType::Ground, 0, 0, 1, 3}, {ItemType::Ground, 1, 0, 1, 2}}},
        Case{"GroundJellyGround",
             {"GJG", "GJG"},
             {{ItemType::Ground, 0, 0, 1, 2}, {ItemType::Jelly, 1, 0, 1, 2}, {ItemType::Ground, 2, 0, 1, 2}}},
        Case{"PlatformColumnsStayApart",
             {"PP", "PP", "PP"},
             {{ItemType::Platform, 0, 0, 1, 3}, {ItemType::Platform, 1, 0, 1, 3}}},
        Case{"PipesAreOneItemPerCell", {"I", "I"}, {{ItemType::Pipe, 0, 0, 1, 1}, {ItemType::Pipe, 0, 1, 1, 1}}},
        Case{"GroundUpToTheLastColumn", {".GG"}, {{ItemType::Ground, 1, 0, 2, 1}}},
        Case{"SameHeightOtherRowStaysApart",
             {"G.", "GG", ".G"},
             {{ItemType::Ground, 0, 1, 1, 2}, {ItemType::Ground, 1, 0, 1, 2}}},
        Case{"AGapEndsARectangle", {"G.G"}, {{ItemType::Ground, 0, 0, 1, 1}, {ItemType::Ground, 2, 0, 1, 1}}},
        Case{"CoinsSplitARun",
             {"G", "C", "G"},
             {{ItemType::Ground, 0, 0, 1, 1}, {ItemType::PickupCoin, 0, 1, 1, 1}, {ItemType::Ground, 0, 2, 1, 1}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ItemRunsLimitTest, AWideJellyIsCutBeforeItsMeshPassesTheVertexLimit) {
  VrelAtlas grid(250, 150);
  grid.FillAtlasRect(0, 0, 250, 150, ItemType::Jelly);
  // A piece of 216 by 150 cells has 217 * 151 = 32767 corner points, and one more column would
  // make 32918. The remaining 250 - 216 = 34 columns form a second item, so no cell is lost.
  EXPECT_EQ(Sorted(game::CollectItemRuns(grid)),
            (std::vector<CreationData>{{ItemType::Jelly, 0, 0, 216, 150}, {ItemType::Jelly, 216, 0, 34, 150}}));
}

TEST(ItemRunsLimitTest, UnknownCodesBelowTwentySixStillBuildWithoutOverrun) {
  VrelAtlas grid(2, 1);
  grid.SetAtlasItem(0, 0, static_cast<ItemType>(15));
  grid.SetAtlasItem(1, 0, static_cast<ItemType>(15));
  // Two equal cells side by side merge into one 2 by 1 item, as ground would.
  EXPECT_EQ(game::CollectItemRuns(grid), (std::vector<CreationData>{{static_cast<ItemType>(15), 0, 0, 2, 1}}));
}

TEST(ItemRunsLimitTest, ItemsComeInTheBuildersOrder) {
  // Single cells at once, column runs when they end, rectangles once they stop growing.
  EXPECT_EQ(game::CollectItemRuns(Grid({"GC.", "GP."})),
            (std::vector<CreationData>{{ItemType::Platform, 1, 0, 1, 1},
                                       {ItemType::PickupCoin, 1, 1, 1, 1},
                                       {ItemType::Ground, 0, 0, 1, 2}}));
}

// A grid with rectangles of every kind of ending: different heights side by
// side, a jelly cut at its vertex limit, gaps, columns of platforms and cells.
VrelAtlas MixedGrid() {
  VrelAtlas grid(300, 150);
  // The seed is fixed, so a failure repeats from run to run.
  std::uint32_t seed = 99;
  auto next = [&seed](std::uint32_t range) {
    // The unsigned product wraps, which is well defined. The low 8 bits are dropped because in
    // such generators they repeat with short periods.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % range);
  };
  // Wider than the 216 columns one jelly of this height can have, so it is cut once inside the
  // grid.
  grid.FillAtlasRect(0, 0, 240, 150, ItemType::Jelly);
  for (int x = 240; x < 300; ++x) {
    // About one column in six stays empty, and the rest are 1 to 3 cells high, so neighbours
    // sometimes merge.
    if (next(6) != 0) grid.FillAtlasRect(x, 0, 1, 1 + next(3), next(4) == 0 ? ItemType::GroundWithTopSpikes : ItemType::Ground);
  }
  const ItemType scattered[] = {ItemType::Ground, ItemType::Platform, ItemType::PickupCoin, ItemType::Pipe,
                                ItemType::Null};
  // These land on rows 4 to 23, clear of the columns below, which reach row 2 at most. Later ones
  // may overwrite earlier ones, and Null empties a cell again.
  for (int i = 0; i < 600; ++i) grid.SetAtlasItem(240 + next(60), 4 + next(20), scattered[next(5)]);
  return grid;
}

TEST(ItemRunsWindowTest, TheBuildOrderKeySortsTheRunsAsTheyAreCollected) {
  const VrelAtlas grid = MixedGrid();
  const std::vector<CreationData> runs = game::CollectItemRuns(grid);
  // Guards the check below from passing on a grid with hardly any runs.
  ASSERT_GT(runs.size(), 100u);
  EXPECT_TRUE(std::is_sorted(runs.begin(), runs.end(), [&grid](const CreationData& a, const CreationData& b) {
    return game::BuildOrderKey(a, grid.Width()) < game::BuildOrderKey(b, grid.Width());
  }));
}

TEST(ItemRunsWindowTest, AWindowBetweenColumnsNoRectangleCrossesHoldsTheWholeGridsRunsThere) {
  const VrelAtlas grid = MixedGrid();
  const std::vector<CreationData> all = game::CollectItemRuns(grid);
  // Window edges: the grid's ends and every place no rectangle may cross.
  std::vector<int> edges = {-1};
  // An edge x stands for the border between columns x and x + 1, so a window starts one column
  // after its first edge and -1 stands for the grid's left end.
  for (int x = 0; x + 1 < grid.Width(); ++x) {
    if (!game::RectanglesMayCross(grid, x)) edges.push_back(x);
  }
  edges.push_back(grid.Width() - 1);
  ASSERT_GT(edges.size(), 20u);
  for (std::size_t i = 0; i + 1 < edges.size(); i += 3) {
    // Windows span one to four gaps between edges, cut off at the last edge: i = 3 gives j = 3 + 1
    // + 3 = 7, which is four gaps.
    const std::size_t j = std::min(i + 1 + i % 4, edges.size() - 1);
    const int first = edges[i] + 1;
    const int last = edges[j];
    std::vector<CreationData> expected;
    // As no rectangle crosses an edge, a run anchored inside the window lies wholly inside it. The
    // copy keeps the full grid's order, which the window has to reproduce as well.
    std::copy_if(all.begin(), all.end(), std::back_inserter(expected),
                 [&](const CreationData& run) { return run.x >= first && run.x <= last; });
    EXPECT_EQ(game::CollectItemRuns(grid, first, last), expected) << "columns " << first << " to " << last;
  }
}

TEST(ItemRunsWindowTest, RectanglesMayCrossOnlyWhereTwoColumnsShareAVerticalRun) {
  // Rows from the top; the column pairs are (0,1), (1,2), ...
  const VrelAtlas grid = Grid({"G..GJ", "GGGGJ", "GG.GJ"});
  std::vector<bool> cross;
  for (int x = 0; x < grid.Width(); ++x) cross.push_back(game::RectanglesMayCross(grid, x));
  // Columns 0 and 1 both start at the bottom but are 3 and 2 high, and columns 3 and 4 match in
  // height but not in type. The last column has no right neighbour, so its answer is false.
  EXPECT_EQ(cross, (std::vector<bool>{false, false, false, false, false}));
  const VrelAtlas same = Grid({"GG.JJ", "GGCJJ"});
  cross.clear();
  for (int x = 0; x < same.Width(); ++x) cross.push_back(game::RectanglesMayCross(same, x));
  // The equal ground pair at 0 and the equal jelly pair at 3 may be crossed; the coin's column
  // shares no run with either side.
  EXPECT_EQ(cross, (std::vector<bool>{true, false, false, true, false}));
}

}  // namespace
