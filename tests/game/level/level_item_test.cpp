/*
 * Checks how a level item takes its cells from a grid and how a child item and a sprite follow it.
 * A test makes an item on the fixture's 20 by 10 grid and calls Init before it reads a position.
 * The grid stores a child's cell as a link under its parent's cell, so several tests compare the
 * child with that link. A cell is 2.1 units wide, with its centre 1.05 units in.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/level_item_child.h"
#include "game/level/level_item_sprite.h"
#include "game/level/vrel_atlas.h"
#include "support/test_engine.h"

namespace {

using game::AtlasPosition;
using game::ItemType;
using game::VrelAtlas;

// Counts the SetPosition calls, which shows whether Init placed the item or returned early. The
// base call must stay, since it stores the position.
struct Block : game::LevelItem {
  ItemType Type() const override { return ItemType::Ground; }
  int inits = 0;
  void SetPosition(int x, int y) override {
    ++inits;
    LevelItem::SetPosition(x, y);
  }
};

struct Picture : game::LevelItemSprite {
  ItemType Type() const override { return ItemType::Platform; }
};

struct LevelItemTest : testing::Test {
  testing_support::TestEngine t;
  VrelAtlas grid{20, 10};

  template <class T>
  T* Make() {
    return engine::GameObject::Create("item")->AddComponent<T>();
  }
  // A parent block with a child, as a template would make it.
  std::pair<Block*, game::LevelItemChild*> WithChild() {
    Block* parent = Make<Block>();
    auto* child = engine::GameObject::Create("child")->AddComponent<game::LevelItemChild>();
    // The child has to be attached before the parent's Init, which is what places it.
    parent->child = child;
    return {parent, child};
  }
};

TEST_F(LevelItemTest, OverlapOfCellsAndRectangles) {
  Block* item = Make<Block>();
  // The item covers columns 3 to 4 and rows 2 to 5, so column 5 and row 6 are the first ones
  // outside.
  item->Init(grid, 3, 2, 2, 4);
  EXPECT_TRUE(item->IsOverLap(4, 5));
  EXPECT_FALSE(item->IsOverLap(5, 2));
  EXPECT_FALSE(item->IsOverLap(3, 6));
  EXPECT_TRUE(item->IsOverLap(4, 5, 3, 3));
  EXPECT_FALSE(item->IsOverLap(5, 0, 2, 2));
  EXPECT_TRUE(item->IsOverLap(0, 0, 4, 3)) << "shares cell (3, 2)";
}

TEST_F(LevelItemTest, InitTwiceWithTheSameRunChangesNothingButANewGridInitialisesAgain) {
  Block* item = Make<Block>();
  item->Init(grid, 1, 1, 1, 1);
  item->Init(grid, 1, 1, 1, 1);
  EXPECT_EQ(item->inits, 1);
  // The same size and run, but another grid object: an item kept across a grid change must not
  // stay tied to the old one.
  VrelAtlas other{20, 10};
  item->Init(other, 1, 1, 1, 1);
  EXPECT_EQ(item->inits, 2);
  EXPECT_EQ(item->Atlas(), &other);
  item->Init(other, 1, 1, 2, 1);
  EXPECT_EQ(item->inits, 3);
  EXPECT_EQ(item->Width(), 2);
}

TEST_F(LevelItemTest, PositionsAreClampedIntoTheGrid) {
  Block* item = Make<Block>();
  // Column 25 becomes 19, the last of 20, and row -3 becomes 0.
  item->Init(grid, 25, -3, 1, 1);
  EXPECT_EQ(item->PosX(), 19);
  EXPECT_EQ(item->PosY(), 0);
}

TEST_F(LevelItemTest, AChildWithoutALinkSitsOneCellRightAndWritesItsLink) {
  auto [parent, child] = WithChild();
  parent->Init(grid, 4, 3, 1, 1);
  EXPECT_EQ(child->PosX(), 5);
  EXPECT_EQ(child->PosY(), 3);
  EXPECT_EQ(child->Parent(), parent);
  auto link = grid.GetLinkedAtlasPosition(4, 3);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->x, 5);
  EXPECT_EQ(child->gameObject().transform().position(), engine::Vec3(5 * 2.1f + 1.05f, 3 * 2.1f + 1.05f, 0));
}

TEST_F(LevelItemTest, AChildWithALinkSitsAtTheLinksCell) {
  // The link is there before Init, so it wins over the default cell (5, 3). The count of 1 shows
  // that no second link was added.
  grid.SetLinkedAtlasPosition(4, 3, AtlasPosition{9, 7});
  auto [parent, child] = WithChild();
  parent->Init(grid, 4, 3, 1, 1);
  EXPECT_EQ(child->PosX(), 9);
  EXPECT_EQ(child->PosY(), 7);
  EXPECT_EQ(grid.LinkedAtlasPositionCount(), 1);
}

TEST_F(LevelItemTest, MovingTheParentCarriesTheLinkAndKeepsTheChildsCell) {
  grid.SetLinkedAtlasPosition(4, 3, AtlasPosition{9, 7});
  auto [parent, child] = WithChild();
  parent->Init(grid, 4, 3, 1, 1);
  // The link's key moves from (4, 3) to (6, 2) while its target stays (9, 7).
  parent->SetPosition(6, 2);
  EXPECT_FALSE(grid.GetLinkedAtlasPosition(4, 3));
  auto link = grid.GetLinkedAtlasPosition(6, 2);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->x, 9);
  EXPECT_EQ(link->y, 7);
  EXPECT_EQ(child->PosX(), 9);
}

TEST_F(LevelItemTest, AChildNeverLiesLeftOfItsParent) {
  auto [parent, child] = WithChild();
  parent->Init(grid, 4, 3, 1, 1);
  // Column 1 is raised to the parent's column 4, row 5 is taken as asked, and the link follows
  // both.
  child->SetPosition(1, 5);
  EXPECT_EQ(child->PosX(), 4);
  EXPECT_EQ(child->PosY(), 5);
  EXPECT_EQ(grid.GetLinkedAtlasPosition(4, 3)->x, 4);
  EXPECT_EQ(grid.GetLinkedAtlasPosition(4, 3)->y, 5);
}

TEST_F(LevelItemTest, AChildIsPickedByItsVisualArea) {
  auto [parent, child] = WithChild();
  parent->Init(grid, 4, 3, 1, 1);
  // The centre is at (11.55, 7.35), so the area spans x 9.45 to 13.65 and y 6.3 to 8.4. Cell 6 has
  // its centre at 13.65, on the border; cell 7 has it at 15.75.
  child->visualSize = {4.2f, 2.1f};  // two cells wide around the child's centre
  EXPECT_TRUE(child->IsVisualOverlap(5, 3));
  EXPECT_TRUE(child->IsVisualOverlap(6, 3)) << "a neighbour's centre on the border counts";
  EXPECT_FALSE(child->IsVisualOverlap(7, 3));
  EXPECT_FALSE(child->IsVisualOverlap(5, 4)) << "only half a cell above the centre";
  EXPECT_TRUE(child->IsVisualOverlap(6, 3, 2, 1));
  EXPECT_FALSE(child->IsVisualOverlap(6, 4, 2, 1)) << "touching edges do not count";
}

TEST_F(LevelItemTest, APictureGrowsByACellPerFurtherCellAndCoversItsCells) {
  engine::GameObject* object = engine::GameObject::Create("platform");
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::Sprite::Create(nullptr, engine::Rect{0, 0, 210, 210}, engine::Vec2(0.5f), 100));
  renderer->SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);
  renderer->SetSize({2.1f, 2.1f});
  // The renderer gets its size first, because spriteSize already holds that size right after
  // AddComponent.
  Picture* item = object->AddComponent<Picture>();
  EXPECT_EQ(item->spriteSize, engine::Vec2(2.1f, 2.1f));
  item->Init(grid, 2, 1, 3, 1);
  EXPECT_FLOAT_EQ(renderer->size().x, 6.3f);
  EXPECT_FLOAT_EQ(renderer->size().y, 2.1f);
  // A centred pivot: the object sits at the centre of the three cells.
  const engine::Vec3 p = object->transform().position();
  EXPECT_FLOAT_EQ(p.x, 3 * 2.1f + 1.05f);
  EXPECT_FLOAT_EQ(p.y, 1 * 2.1f + 1.05f);
  // A pivot at the lower-left corner: the object sits at the first cell's corner.
  renderer->SetSprite(engine::Sprite::Create(nullptr, engine::Rect{0, 0, 210, 210}, engine::Vec2(0), 100));
  // Placing the item on the same cell again applies the new pivot: x goes from 7.35 to 4.2.
  item->SetPosition(2, 1);
  EXPECT_FLOAT_EQ(object->transform().position().x, 2 * 2.1f);
  EXPECT_FLOAT_EQ(object->transform().position().y, 1 * 2.1f);
}

}  // namespace
