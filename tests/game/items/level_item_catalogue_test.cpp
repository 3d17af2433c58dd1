/*
 * Counts the catalogue's entries per item type over all its groups, then compares each cell code's
 * count with one, so both a forgotten type and a duplicate fail.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/items/level_item_catalogue.h"

namespace {

using game::ItemType;

TEST(LevelItemCatalogueTest, EveryCellCodeButTheRhythmIndicatorHasExactlyOneEntry) {
  std::map<ItemType, int> entries;
  for (const game::ElemGroup& group : game::LevelItemCatalogue()) {
    for (const game::GroupItem& entry : group.items) {
      ++entries[entry.type];
      EXPECT_EQ(entry.HasTemplate(), entry.type != ItemType::Null) << entry.name;
    }
  }
  for (ItemType type : game::kCellItemTypes) {
    // A type that no group lists reads as 0 here.
    EXPECT_EQ(entries[type], type == ItemType::RythmIndicator ? 0 : 1) << static_cast<int>(type);
  }
}

}  // namespace
