/*
 * Drives ground blocks through the level's grid: a test writes cell codes into the atlas, Build
 * turns them into items, and GroundAt fetches the block to be measured. What is measured is how a
 * block fits itself to its neighbours: where its top strip is interrupted, whether it has a cap
 * and a lip, how a pipe widens it and how spikes repeat along it. A later Build in the same test
 * may refresh an existing block instead of making a new one, so leftovers of the earlier layout
 * matter as much as the first result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/resources.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "game/items/ground_spike_item.h"
#include "game/items/item_level_fixture.h"
#include "game/items/level_item_ground.h"
#include "game/items/terrain_sprites.h"

namespace {

using game::ItemType;
using game::LevelItemGround;
using item_testing::ItemLevel;
using testing::ElementsAre;
using testing::Pair;

constexpr float kCell = game::LevelManager::GRID_SIZE;

struct LevelItemGroundTest : testing::Test {
  ItemLevel level;
  game::VrelAtlas& Grid() { return *level.manager->Atlas(); }
  // Cell writes reach the items only through this call, so it has to come between a change of the
  // grid and the checks. The step gives the rebuilt items a frame before they are read.
  void Build() {
    level.manager->UpdateItemsFromAtlas();
    level.t.Step();
  }
  // Null when the item built at the cell is not a ground block.
  LevelItemGround* GroundAt(int x, int y) { return dynamic_cast<LevelItemGround*>(level.manager->BuiltItemAt(x, y)); }
  static engine::Vec2 TopSize(const LevelItemGround& g) { return g.top->size(); }
};

TEST_F(LevelItemGroundTest, TheTopStripCoversEachStretchOfTheUpperEdgeThatNoGroundCovers) {
  struct Case {
    ItemType above;
    // Keys are the first column of a stretch, counted from the block's left edge, and values its
    // length in cells. The block covers columns 2 to 5, so ground over columns 3 and 4 leaves {0,
    // 1} and {3, 1}.
    std::map<int, int> stretches;
    // The block's own strip serves the first stretch and a copy each further one, so two stretches
    // need one copy.
    int copies;
  } cases[] = {
      {ItemType::GroundWithTopSpikes, {{0, 1}, {3, 1}}, 1},  // ground over columns 1 and 2
      {ItemType::Jelly, {{0, 4}}, 0},                         // jelly covers nothing
  };
  for (const Case& c : cases) {
    // The grid keeps its cells between cases; without the clearing, the row above would still hold
    // the previous case's cells.
    Grid().FillAtlasRect(0, 0, 32, 8, ItemType::Null);
    Grid().FillAtlasRect(2, 2, 4, 2, ItemType::Ground);
    Grid().FillAtlasRect(3, 4, 2, 1, c.above);
    Build();
    LevelItemGround* ground = GroundAt(2, 2);
    ASSERT_TRUE(ground);
    ASSERT_EQ(ground->Width(), 4);
    EXPECT_EQ(ground->ups, c.stretches) << static_cast<int>(c.above);
    EXPECT_EQ(static_cast<int>(ground->clones.size()), c.copies);
    // Each strip is as long as its stretch and sits over it.
    const float border = game::TerrainPictures::kTopBorder;
    const int first = c.stretches.begin()->second;
    // The strip is its cells plus a border at both ends: 2.1 and two borders for one cell, 8.4 and
    // two borders for four.
    EXPECT_NEAR(TopSize(*ground).x, 2.1f * static_cast<float>(first) + 2 * border, 1e-3f);
    // The block's position is its centre, so the left edge of four cells lies two cells back. A
    // strip is centred on its stretch: 1.05 from that edge for one cell, 4.2 for four.
    const float left = ground->transform().position().x - 2 * kCell;
    EXPECT_NEAR(ground->top->transform().position().x, left + first * kCell / 2, 1e-3f);
  }
}

TEST_F(LevelItemGroundTest, TheTopRowHasNoCapAndTheBottomRowNoLip) {
  Grid().FillAtlasRect(0, 0, 3, 1, ItemType::Ground);
  Grid().FillAtlasRect(6, 7, 3, 1, ItemType::Ground);
  Grid().FillAtlasRect(12, 3, 3, 1, ItemType::Ground);
  Build();
  // The rows run from 0 to 7. A block in row 0 has nothing below it to show a lip to, one in row 7
  // nothing above for a cap, and the one in row 3 shows both.
  struct Case {
    int x, y;
    bool cap, lip;
  } cases[] = {{0, 0, true, false}, {6, 7, false, true}, {12, 3, true, true}};
  for (const Case& c : cases) {
    LevelItemGround* ground = GroundAt(c.x, c.y);
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->top->gameObject().activeSelf(), c.cap) << c.x;
    EXPECT_EQ(ground->bottom->gameObject().activeSelf(), c.lip) << c.x;
  }
}

TEST_F(LevelItemGroundTest, APipeBesideTheBlockWidensItByHalfACell) {
  Grid().FillAtlasRect(2, 3, 3, 1, ItemType::Ground);
  // This block fills columns 10 to 12 and touches the pipe in column 13. The equally long one at
  // column 2 is the measure it is compared with.
  Grid().FillAtlasRect(10, 3, 3, 1, ItemType::Ground);
  Grid().SetAtlasItem(13, 3, ItemType::Pipe);
  Build();
  LevelItemGround* plain = GroundAt(2, 3);
  LevelItemGround* piped = GroundAt(10, 3);
  ASSERT_TRUE(plain && piped);
  EXPECT_FALSE(plain->IsPipeMyNeighbor());
  EXPECT_TRUE(piped->IsPipeMyNeighbor());
  EXPECT_NEAR(piped->renderer->size().x - plain->renderer->size().x, 1.05f, 1e-4f);
  EXPECT_NEAR(TopSize(*piped).x - TopSize(*plain).x, 1.05f, 1e-4f);
  EXPECT_NEAR(piped->bottom->size().x - plain->bottom->size().x, 1.05f, 1e-4f);
  auto* box = piped->gameObject().GetComponent<engine::BoxCollider2D>();
  // Three cells and the extra half make 6.3 + 1.05 = 7.35. The box is also half a unit lower than
  // the cell, 1.6 instead of 2.1.
  EXPECT_NEAR(box->size().x, 3 * kCell + 1.05f, 1e-4f);
  EXPECT_NEAR(box->size().y, kCell - 0.5f, 1e-4f);
}

TEST_F(LevelItemGroundTest, ASpikeStripRepeatsOncePerCellOfItsStretch) {
  Grid().FillAtlasRect(2, 3, 3, 1, ItemType::GroundWithTopSpikes);
  Build();
  LevelItemGround* ground = GroundAt(2, 3);
  ASSERT_TRUE(ground && ground->topSpike);
  const game::GroundSpikeItem& spikes = *ground->topSpike;
  // The leftover is what remains of the spike sprite's width after whole cells; the strip adds it
  // once, however many cells it covers.
  EXPECT_NEAR(spikes.leftover, std::fmod(spikes.spriteSize.x, kCell), 1e-5f);
  EXPECT_NEAR(spikes.renderer->size().x, 3 * kCell + spikes.leftover, 1e-4f);
  // The collider reaches from the first spike to the last: one cell for each step between them,
  // two here, plus the width of a single spike's collider. For a stretch of one cell only that
  // single width is left, as the copy shows below.
  EXPECT_NEAR(spikes.collider->size().x, 2 * kCell + spikes.colliderSize.x, 1e-4f);
  EXPECT_TRUE(spikes.collider->enabled());

  // Ground over its middle splits the strip: the copy over the second stretch has its own working spikes.
  Grid().SetAtlasItem(3, 4, ItemType::Ground);
  Build();
  ASSERT_EQ(ground->clones.size(), 1u);
  auto* copied = ground->clones[0]->GetComponentInChildren<game::GroundSpikeItem>();
  ASSERT_TRUE(copied);
  EXPECT_TRUE(copied->collider->enabled());
  EXPECT_NEAR(copied->collider->size().x, spikes.colliderSize.x, 1e-4f);
  // The spikes reference dates from before the second Build and stays usable because the block is
  // reused. Its strip has shrunk from three cells to the one over column 2.
  EXPECT_NEAR(spikes.renderer->size().x, kCell + spikes.leftover, 1e-4f);
}

TEST_F(LevelItemGroundTest, AReusedBlockFollowsItsNewNeighbours) {
  Grid().FillAtlasRect(2, 2, 4, 1, ItemType::Ground);
  Build();
  LevelItemGround* ground = GroundAt(2, 2);
  EXPECT_THAT(ground->ups, ElementsAre(Pair(0, 4)));
  // Column 4 is the block's third, so the edge splits into two cells from 0 and one from 3. Ground
  // with spikes covers the edge just as plain ground does.
  Grid().SetAtlasItem(4, 3, ItemType::GroundWithBottomSpikes);
  Build();
  ASSERT_EQ(GroundAt(2, 2), ground);  // the same object, refreshed
  EXPECT_THAT(ground->ups, ElementsAre(Pair(0, 2), Pair(3, 1)));
  EXPECT_EQ(ground->clones.size(), 1u);
  Grid().SetAtlasItem(4, 3, ItemType::Null);
  Build();
  EXPECT_THAT(ground->ups, ElementsAre(Pair(0, 4)));
  // Copies made for a split must go when the stretches join again, or a stray strip would stay on
  // the block.
  EXPECT_TRUE(ground->clones.empty());
}

// A code below the ground kinds becomes the first of them and a code above becomes the last, so
// the result depends on the order of the ItemType values.
TEST_F(LevelItemGroundTest, GroundCodesStayWithinTheGroundKinds) {
  EXPECT_EQ(LevelItemGround::ClampGroundType(ItemType::Null), ItemType::Ground);
  EXPECT_EQ(LevelItemGround::ClampGroundType(ItemType::GroundBottomElectrick), ItemType::GroundBottomElectrick);
  EXPECT_EQ(LevelItemGround::ClampGroundType(ItemType::Platform), ItemType::GroundBottomElectrick);
  for (ItemType t : {ItemType::Ground, ItemType::GroundWithTopSpikes, ItemType::GroundBothElectrick}) {
    Grid().FillAtlasRect(0, 0, 32, 8, ItemType::Null);
    Grid().FillAtlasRect(1, 1, 2, 2, t);
    Build();
    ASSERT_TRUE(GroundAt(1, 1));
    EXPECT_EQ(GroundAt(1, 1)->Type(), t);
  }
}

// The cap listens to the level's colour while the block is enabled: enabling
// it again does not add a second handler, and a disabled block hears nothing.
TEST_F(LevelItemGroundTest, TheCapFollowsTheLevelColourWithOneHandlerHoweverOftenEnabled) {
  game::QOVLevelData& record = level.manager->ActualLevel();
  // Index 1 gives a blue and any other index an orange red, so the two SetColor calls below lead
  // to clearly different caps.
  record.colorLookup = [](int index) -> std::optional<engine::Color> {
    return index == 1 ? engine::Color::FromHex(0x3060E0) : engine::Color::FromHex(0xE05030);
  };
  Grid().FillAtlasRect(2, 2, 2, 1, ItemType::Ground);
  Build();
  LevelItemGround* ground = GroundAt(2, 2);
  // The block is switched off and on by both routes, the component and its object. An enable that
  // subscribed without a matching unsubscribe would show as more than one change for a single
  // SetColor.
  ground->SetEnabled(false);
  ground->SetEnabled(true);
  ground->gameObject().SetActive(false);
  ground->gameObject().SetActive(true);
  record.SetColor(1);
  EXPECT_EQ(ground->capColorChanges(), 1);
  const engine::Color blue = LevelItemGround::CapColorFor(engine::Color::FromHex(0x3060E0));
  EXPECT_EQ(ground->top->color(), blue);
  EXPECT_GT(blue.b, blue.r);

  ground->SetEnabled(false);
  record.SetColor(2);
  EXPECT_EQ(ground->capColorChanges(), 1);
  ground->SetEnabled(true);  // catches up with the colour it missed
  EXPECT_EQ(ground->top->color(), LevelItemGround::CapColorFor(engine::Color::FromHex(0xE05030)));
}

}  // namespace
