/*
 * Drives the level builder against a small grid and checks which items exist afterwards. A test
 * edits the grid, calls Build, and then looks at the items, at the parent's children and at the
 * shared list of names that grows when items are told of a change. Items kept across a second
 * Build are compared by pointer, to tell reuse from replacement, while a handle shows whether an
 * item was destroyed. CreateItems is tested apart from this, as it is static and needs no builder
 * object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "game/level/item_catalogue.h"
#include "game/level/item_fixture.h"
#include "game/level/level_builder.h"
#include "game/level/vrel_atlas.h"
#include "support/test_engine.h"

namespace {

using game::ItemType;
using game::LevelItem;
using game::VrelAtlas;

using level_testing::Entry;
using level_testing::RegisterTestItem;

// Members are initialised from top to bottom, so the engine t exists before root is created and is
// torn down after the builder and the grid. The grid has columns 0 to 5 and rows 0 to 3.
struct LevelBuilderTest : testing::Test {
  testing_support::TestEngine t;
  std::vector<std::string>& heard = level_testing::Heard();
  game::ItemCatalogue catalogue;
  game::LevelBuilder builder;
  VrelAtlas grid{6, 4};
  engine::GameObject* root = engine::GameObject::Create("Level");

  // The list behind heard outlives a single fixture, so it is emptied first; otherwise names from
  // an earlier test in the same process would still be in it. Types left out of the catalogue,
  // such as Pipe, yield no item.
  LevelBuilderTest() {
    heard.clear();
    RegisterTestItem<ItemType::Ground>("Ground");
    RegisterTestItem<ItemType::PickupCoin>("Coin");
    // The tests rely on this type having a child: it reports a second name, "Checkpoint child",
    // and answers Child().
    RegisterTestItem<ItemType::Checkpoint>("Checkpoint", true);
    catalogue.Register({{"All",
                         {Entry("Ground", ItemType::Ground), Entry("Coin", ItemType::PickupCoin),
                          Entry("Checkpoint", ItemType::Checkpoint)}}});
  }

  // One rebuild followed by one engine step. Without the step, items removed by the rebuild could
  // still be seen through their handles and among the parent's children when a test looks.
  void Build(const game::LevelBuilder::Skip& skip = {}) {
    builder.Rebuild(grid, root->transform(), catalogue, skip, {});
    t.Step();  // destruction is flushed at the end of the frame
  }
};

TEST_F(LevelBuilderTest, ItemsAreBuiltUnderTheParentAndToldOfTheChangeWithTheirChildren) {
  grid.FillAtlasRect(0, 0, 3, 2, ItemType::Ground);
  grid.SetAtlasItem(4, 0, ItemType::Checkpoint);
  grid.SetAtlasItem(5, 3, ItemType::Pipe);  // no template: nothing, no failure
  Build();
  // The six Ground cells make one item of 3 by 2 and the Checkpoint makes another; the Pipe cell
  // adds none.
  ASSERT_EQ(builder.Count(), 2u);
  LevelItem* ground = builder.ItemAt(0, 0);
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->Width(), 3);
  EXPECT_EQ(ground->Height(), 2);
  EXPECT_EQ(ground->gameObject().transform().parent(), &root->transform());
  // In build order: the single cell at once, the rectangle once it stops growing.
  EXPECT_EQ(heard, (std::vector<std::string>{"Checkpoint", "Checkpoint child", "Ground"}));
}

TEST_F(LevelBuilderTest, ARebuildReusesUntouchedItemsAndReplacesChangedOnes) {
  grid.FillAtlasRect(0, 0, 2, 1, ItemType::Ground);
  grid.SetAtlasItem(4, 2, ItemType::PickupCoin);
  grid.SetAtlasItem(5, 2, ItemType::PickupCoin);
  Build();
  LevelItem* ground = builder.ItemAt(0, 0);
  LevelItem* coin = builder.ItemAt(4, 2);
  // Held as a handle because this coin is expected to die in the second build: the handle then
  // turns false, while a raw pointer would dangle.
  engine::Handle<LevelItem> replaced = builder.ItemAt(5, 2);

  grid.SetAtlasItem(5, 2, ItemType::Ground);  // another code at the same anchor
  grid.SetAtlasItem(1, 0, ItemType::Null);     // the ground shrinks but keeps its anchor
  Build();
  // The ground is the same object although its width went from 2 to 1, because anchor and type
  // still match. At (5, 2) the type changed, so a new object takes the place of the old one.
  EXPECT_EQ(builder.ItemAt(0, 0), ground);
  EXPECT_EQ(ground->Width(), 1);
  EXPECT_EQ(builder.ItemAt(4, 2), coin);
  EXPECT_FALSE(replaced) << "the coin at (5, 2) is destroyed";
  ASSERT_TRUE(builder.ItemAt(5, 2));
  EXPECT_EQ(builder.ItemAt(5, 2)->Type(), ItemType::Ground);
  // The three are the ground at (0, 0), the coin at (4, 2) and the new ground at (5, 2). A fourth
  // would mean that the replaced coin was still attached.
  EXPECT_EQ(root->transform().children().size(), 3u);
}

TEST_F(LevelBuilderTest, ItemsOfThePreviousBuildThatAreNoLongerThereAreDestroyed) {
  grid.SetAtlasItem(2, 2, ItemType::PickupCoin);
  Build();
  engine::Handle<LevelItem> coin = builder.ItemAt(2, 2);
  // This empties the only occupied cell, so the second build has nothing to create and must still
  // remove what the first one made.
  grid.SetAtlasItem(2, 2, ItemType::Null);
  Build();
  EXPECT_FALSE(coin);
  EXPECT_EQ(builder.Count(), 0u);
  EXPECT_TRUE(root->transform().children().empty());
}

TEST_F(LevelBuilderTest, SkippedRunsBuildNothing) {
  grid.SetAtlasItem(1, 1, ItemType::PickupCoin);
  grid.SetAtlasItem(2, 1, ItemType::Ground);
  // The predicate answers true for a run to leave out. The Ground cell right beside the coin is
  // still built, so the count is 1.
  Build([](const game::CreationData& run) { return run.type == ItemType::PickupCoin; });
  EXPECT_EQ(builder.Count(), 1u);
  EXPECT_FALSE(builder.ItemAt(1, 1));
}

TEST_F(LevelBuilderTest, CreateItemsMakesNewCopiesEveryTime) {
  VrelAtlas group(3, 1);
  group.FillAtlasRect(0, 0, 3, 1, ItemType::Ground);
  // The items come back in a vector, so two calls on the same group give two separate objects
  // where Rebuild would reuse one. A null parent leaves the item without a parent.
  auto first = game::LevelBuilder::CreateItems(group, &root->transform(), catalogue);
  auto second = game::LevelBuilder::CreateItems(group, nullptr, catalogue);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first[0], second[0]);
  EXPECT_EQ(first[0]->Width(), 3);
  EXPECT_EQ(second[0]->gameObject().transform().parent(), nullptr);
  EXPECT_TRUE(heard.empty()) << "no listeners are told";
}

TEST_F(LevelBuilderTest, AReusedItemsChildFollowsTheLinkOfTheGridItIsBuiltFrom) {
  grid.SetAtlasItem(1, 1, ItemType::Checkpoint);
  grid.SetLinkedAtlasPosition(1, 1, game::AtlasPosition{3, 2});
  Build();
  LevelItem* point = builder.ItemAt(1, 1);
  ASSERT_TRUE(point && point->Child());
  // The grid is swapped for a copy that links the child elsewhere (an undo
  // brings back an older grid): the item stays, its child moves.
  VrelAtlas before = grid.Clone();
  before.SetLinkedAtlasPosition(1, 1, game::AtlasPosition{5, 0});
  grid.Set(before);
  Build();
  // The cell at (1, 1) is the same in both grids, so the item survives. Only the link differs, and
  // the child moves from (3, 2) to (5, 0) to follow it.
  EXPECT_EQ(builder.ItemAt(1, 1), point);
  EXPECT_EQ(point->Child()->PosX(), 5);
  EXPECT_EQ(point->Child()->PosY(), 0);
}

TEST_F(LevelBuilderTest, AReusedItemsChildThatLostItsCellReturnsNextToItsItem) {
  grid.SetAtlasItem(1, 1, ItemType::Checkpoint);
  grid.SetLinkedAtlasPosition(1, 1, game::AtlasPosition{4, 3});
  Build();
  LevelItem* point = builder.ItemAt(1, 1);
  grid.Resize(6, 3, true);  // the child's row goes, and the link with it
  Build();
  ASSERT_EQ(builder.ItemAt(1, 1), point);
  // With no link left to follow, the child goes to the cell right of its item: (1, 1) gives (2,
  // 1).
  EXPECT_EQ(point->Child()->PosX(), 2);
  EXPECT_EQ(point->Child()->PosY(), 1);
  auto link = grid.GetLinkedAtlasPosition(1, 1);
  ASSERT_TRUE(link) << "the child writes its link again";
  EXPECT_EQ(link->x, 2);
  EXPECT_EQ(link->y, 1);
}

}  // namespace
