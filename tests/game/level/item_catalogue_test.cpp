/*
 * Checks the catalogue that maps item types to templates, limits and places in the editor's
 * groups. The fixture registers the templates first and then the groups, because entries whose
 * template is missing are dropped. Limits come from the entries, while the counts are kept by the
 * catalogue and grow through IncrementLimitedType.
 */
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "game/level/item_catalogue.h"
#include "support/test_engine.h"

namespace {

using game::ItemType;

// A maxCount of 0 leaves the type without a limit.
game::GroupItem Entry(const char* path, ItemType type, std::uint32_t maxCount = 0) {
  game::GroupItem entry;
  entry.ElemTemplate = path;
  entry.type = type;
  entry.maxCount = maxCount;
  return entry;
}

struct ItemCatalogueTest : testing::Test {
  testing_support::TestEngine t;
  game::ItemCatalogue catalogue;
  ItemCatalogueTest() {
    for (const char* path : {"Items/Ground", "Items/Checkpoint", "Items/CheckpointOther", "Items/Ground2"}) {
      engine::Resources::RegisterTemplate(path, [] { return engine::GameObject::Create("item"); });
    }
    // Ground and Checkpoint each appear twice, the checkpoints with limits 3 and 9, to show which
    // entry is used.
    catalogue.Register({{"Ground", {Entry("", ItemType::Null), Entry("Items/Ground", ItemType::Ground)}},
                        {"Pickups",
                         {Entry("Items/Checkpoint", ItemType::Checkpoint, 3),
                          Entry("Items/CheckpointOther", ItemType::Checkpoint, 9),
                          Entry("Items/Ground2", ItemType::Ground)}}});
  }
};

TEST_F(ItemCatalogueTest, TheFirstTemplateAndTheFirstLimitOfATypeWin) {
  EXPECT_EQ(catalogue.GetLevelItemTemplate(ItemType::Ground), "Items/Ground");
  EXPECT_EQ(catalogue.GetLevelItemTemplate(ItemType::Checkpoint), "Items/Checkpoint");
  EXPECT_EQ(catalogue.GetLevelItemTemplate(ItemType::Pipe), std::nullopt);
  // Both start at 7, so the 0 and the 3 below must have been written by the call.
  std::uint32_t count = 7, limit = 7;
  ASSERT_TRUE(catalogue.TryToGetLimitedItemCount(ItemType::Checkpoint, count, limit));
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(limit, 3u);
  EXPECT_FALSE(catalogue.TryToGetLimitedItemCount(ItemType::Ground, count, limit));
}

TEST_F(ItemCatalogueTest, ALimitedTypeIsExcludedOnceItsCountReachesTheLimitAndCountsOnPastIt) {
  // Four against a limit of 3: the count is not clamped, and the type stays excluded past the
  // limit.
  for (int i = 0; i < 4; ++i) catalogue.IncrementLimitedType(ItemType::Checkpoint);
  catalogue.IncrementLimitedType(ItemType::Ground);  // unlimited: no entry appears
  std::uint32_t count = 0, limit = 0;
  ASSERT_TRUE(catalogue.TryToGetLimitedItemCount(ItemType::Checkpoint, count, limit));
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(limit, 3u);
  EXPECT_TRUE(catalogue.IsExcludedType(ItemType::Checkpoint));
  EXPECT_FALSE(catalogue.IsExcludedType(ItemType::Ground));
  // The reset clears the counts but keeps the limits.
  catalogue.ResetLimitedItems();
  EXPECT_FALSE(catalogue.IsExcludedType(ItemType::Checkpoint));
  ASSERT_TRUE(catalogue.TryToGetLimitedItemCount(ItemType::Checkpoint, count, limit));
  EXPECT_EQ(limit, 3u);
}

TEST_F(ItemCatalogueTest, CategoryAndIndexOfTheFirstEntryOfAType) {
  int category = -1, index = -1;
  ASSERT_TRUE(catalogue.GetCategoryAndIndex(ItemType::Ground, category, index));
  EXPECT_EQ(category, 0);
  // Null takes index 0, so Ground is at 1; the later Ground in the second group is not considered.
  EXPECT_EQ(index, 1);
  ASSERT_TRUE(catalogue.GetCategoryAndIndex(ItemType::Null, category, index));
  EXPECT_EQ(index, 0) << "Null is the entry without a template";
  ASSERT_TRUE(catalogue.GetCategoryAndIndex(ItemType::Checkpoint, category, index));
  EXPECT_EQ(category, 1);
  EXPECT_EQ(index, 0);
  // A failed lookup must leave both arguments untouched.
  category = index = 42;
  EXPECT_FALSE(catalogue.GetCategoryAndIndex(ItemType::Pipe, category, index));
  EXPECT_EQ(category, 42);
  EXPECT_EQ(index, 42);
}

TEST_F(ItemCatalogueTest, AnEntryWhoseTemplateIsMissingLeavesTheCatalogue) {
  // Registering again replaces the earlier groups, so group 0 is now this one. Its first entry has
  // no registered template and goes, which moves Ground up to index 0.
  catalogue.Register({{"Pickups", {Entry("Items/Vial9", ItemType::PickupVial2), Entry("Items/Ground", ItemType::Ground)}}});
  ASSERT_EQ(catalogue.PanelGroups().at(0).items.size(), 1u);
  EXPECT_EQ(catalogue.PanelGroups()[0].items[0].type, ItemType::Ground);
  EXPECT_EQ(catalogue.GetLevelItemTemplate(ItemType::PickupVial2), std::nullopt);
  EXPECT_TRUE(t.LogContains("Items/Vial9")) << "one clear line names it";
}

}  // namespace
