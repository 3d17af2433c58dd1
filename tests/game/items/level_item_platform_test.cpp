/*
 * Checks platforms, spikes, saws and the blob eater as grid items, from building through touch to
 * restart. Contacts and triggers are handed straight to an item through BehaviourCalls, so a test
 * picks the normal and the moment itself while the blob stays parked far from the grid. A touch
 * changes two things: the item's own reached state with its tint and effect, and the platform
 * count in the shared game state. A restart clears the first, while the count runs on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/circular_saw.h"
#include "game/items/item_level_fixture.h"
#include "game/items/level_item_floating_platform.h"
#include "game/items/level_item_platform.h"
#include "game/items/level_item_spike_platform.h"
#include "game/items/spike_blob_eater.h"
#include "game/items/spike_floating.h"

namespace {

using game::ItemType;
using game::LevelItemPlatform;
using item_testing::ItemLevel;

constexpr float kCell = game::LevelManager::GRID_SIZE;

struct ItemPlatformTest : testing::Test {
  // The order of these members matters: the blob and the connection are made from the level, and
  // the handler writes to counted. Destruction runs backwards, so the connection goes before the
  // counter and the level it uses.
  ItemLevel level;
  engine::GameObject* blob = level.Ball({-50, 50}, true, 0);
  int counted = 0;
  engine::ScopedConnection population = level.state->OnPopulationChange().Add([this](float) { ++counted; });

  game::VrelAtlas& Grid() { return *level.manager->Atlas(); }
  // Cells written to the grid become items here, followed by one frame for them to settle in.
  void Build() {
    level.manager->UpdateItemsFromAtlas();
    level.t.Step();
  }
  // The platform base is the default because spikes and the eater can be fetched through it too; a
  // cell with another kind of item gives null.
  template <class T = LevelItemPlatform>
  T* At(int x, int y) {
    return dynamic_cast<T*>(level.manager->BuiltItemAt(x, y));
  }
  // The blob's collider touching the item with a contact normal of this y
  // (pointing from the blob toward the item).
  void Touch(LevelItemPlatform& item, float normalY, engine::GameObject* by = nullptr) {
    // Seen from the item, the collider field is the one that arrives and otherCollider is the
    // item's own. Leaving out the last argument means the blob.
    engine::Collision2D c;
    c.collider = (by ? by : blob)->GetComponent<engine::Collider2D>();
    c.otherCollider = item.collider.Get();
    c.contacts.push_back({item.transform().position(), engine::Vec2(0, normalY), 0});
    engine::BehaviourCalls::OnCollisionEnter2D(item, c);
  }
};

TEST_F(ItemPlatformTest, APlatformCountsOnceWhenTheBlobArrivesOnItsFreeEnd) {
  Grid().FillAtlasRect(4, 1, 1, 3, ItemType::Platform);
  Grid().FillAtlasRect(8, 4, 1, 3, ItemType::PlatformInverse);
  Build();
  struct Case {
    int x, y;
    // The normal points from the blob toward the item. Landing on a standing platform therefore
    // gives -0.9, while a hanging one has its free end below and is reached from underneath with
    // 0.9.
    float side, wrongWay, rightWay;
  } cases[] = {{4, 1, 0.3f, 0.9f, -0.9f}, {8, 4, -0.3f, -0.9f, 0.9f}};
  for (const Case& c : cases) {
    LevelItemPlatform* platform = At(c.x, c.y);
    ASSERT_TRUE(platform) << c.x;
    // The count carries over from one case to the next, so each case compares with its own start.
    const int before = level.state->ActualPlatforms;
    Touch(*platform, c.side);      // from the side
    Touch(*platform, c.wrongWay);  // from the fixed end
    engine::GameObject* stone = level.Ball({-60, 50}, false, 0);
    Touch(*platform, c.rightWay, stone);  // not the blob
    EXPECT_FALSE(platform->isReached());
    Touch(*platform, c.rightWay);
    // The repeated touch must change nothing: the count goes up by one, not two.
    Touch(*platform, c.rightWay);
    EXPECT_TRUE(platform->isReached());
    EXPECT_EQ(level.state->ActualPlatforms, before + 1);
    EXPECT_EQ(platform->top->color(), LevelItemPlatform::kReachedTint);
    EXPECT_TRUE(platform->effectObject->activeSelf());
  }
  // One event for each of the two platforms; the side touches, the wrong ends and the stone raised
  // none.
  EXPECT_EQ(counted, 2);
}

TEST_F(ItemPlatformTest, ALandingDipsThePlatformForATenthOfASecond) {
  Grid().FillAtlasRect(4, 1, 1, 2, ItemType::Platform);
  Build();
  LevelItemPlatform* platform = At(4, 1);
  const float body = platform->renderer->size().y;
  const float top = platform->top->transform().localPosition().y;
  Touch(*platform, -1);
  // The dip is there as soon as the touch returns, before any step. Body and top go down by the
  // same 0.1, so they stay together.
  EXPECT_NEAR(platform->renderer->size().y, body - 0.1f, 1e-4f);
  EXPECT_NEAR(platform->top->transform().localPosition().y, top - 0.1f, 1e-4f);
  // Slightly longer than the tenth of a second, so the platform is surely back up.
  level.t.StepSeconds(0.15);
  EXPECT_NEAR(platform->renderer->size().y, body, 1e-4f);
  EXPECT_NEAR(platform->top->transform().localPosition().y, top, 1e-4f);
  EXPECT_TRUE(platform->isReached());  // still green until the restart
}

TEST_F(ItemPlatformTest, AColumnsColliderAndTopReachItsFreeEnd) {
  Grid().FillAtlasRect(4, 1, 1, 3, ItemType::Platform);
  Grid().FillAtlasRect(8, 2, 1, 3, ItemType::PlatformInverse);
  Build();
  LevelItemPlatform* standing = At(4, 1);
  LevelItemPlatform* hanging = At(8, 2);
  ASSERT_TRUE(standing && hanging);
  // The position of a hanging column is still its lowest cell, row 2, although it is fixed at the
  // top of row 4.
  EXPECT_EQ(hanging->PosY(), 2);
  EXPECT_EQ(hanging->Type(), ItemType::PlatformInverse);
  struct Case {
    LevelItemPlatform* p;
    // The standing column fills rows 1 to 3, from 2.1 up to 8.4. The hanging one fills rows 2 to 4
    // and goes from 10.5 down to 4.2.
    float foot, end;  // world y of the fixed end and of the free end
  } cases[] = {{standing, 1 * kCell, 4 * kCell}, {hanging, 5 * kCell, 2 * kCell}};
  for (const Case& c : cases) {
    const engine::Bounds box = c.p->collider->bounds();
    // Taking the larger y minus the smaller gives a positive height whichever way round the box
    // reports its corners.
    EXPECT_NEAR(std::max(box.min().y, box.max().y) - std::min(box.min().y, box.max().y), 3 * kCell, 0.05f);
    const float far = c.end > c.foot ? box.max().y : box.min().y;
    EXPECT_NEAR(far, c.end, 0.05f);
    const float topY = c.p->top->transform().position().y;
    EXPECT_LT(std::abs(topY - c.end), 0.5f) << "the pad sits at the free end";
  }
}

TEST_F(ItemPlatformTest, SpikesAndTheEaterShowTheirEffectWithoutCounting) {
  Grid().FillAtlasRect(4, 1, 1, 2, ItemType::Spike);
  Grid().SetAtlasItem(6, 4, ItemType::SpikeFloating);
  Grid().SetAtlasItem(9, 1, ItemType::SpikeBlobEater);
  Build();
  for (LevelItemPlatform* item : {At(4, 1), At(6, 4), At(9, 1)}) {
    ASSERT_TRUE(item);
    // SetActive marks the item as reached without a contact, so only its own reaction is under
    // test. The effect object is optional, hence the check before it is used.
    item->SetActive(true);
    EXPECT_TRUE(item->isReached());
    if (item->effectObject) EXPECT_TRUE(item->effectObject->activeSelf());
  }
  EXPECT_EQ(level.state->ActualPlatforms, 0);
  EXPECT_EQ(counted, 0);
}

TEST_F(ItemPlatformTest, TheRestartSetsEveryPlatformBackToUntouched) {
  Grid().FillAtlasRect(4, 1, 1, 2, ItemType::Platform);
  Grid().SetAtlasItem(6, 4, ItemType::FloatingPlatform);
  Grid().SetAtlasItem(8, 4, ItemType::FloatingPlatformInverse);
  Grid().FillAtlasRect(10, 1, 1, 2, ItemType::Spike);
  Build();
  // A column counts as one platform however many cells it has, so this is the column and the two
  // floating ones; the spike is left out.
  EXPECT_EQ(level.manager->ActualLevel().numberOfPlatfroms, 3);
  EXPECT_EQ(At(8, 4)->Type(), ItemType::FloatingPlatformInverse);
  for (LevelItemPlatform* item : {At(4, 1), At(6, 4), At(8, 4), At(10, 1)}) item->SetActive(true);
  // Four items were set active, but the spike adds nothing to the count.
  EXPECT_EQ(level.state->ActualPlatforms, 3);
  level.manager->RestartLevel(false);
  for (LevelItemPlatform* item : {At(4, 1), At(6, 4), At(8, 4), At(10, 1)}) {
    EXPECT_FALSE(item->isReached());
    if (item->effectObject) EXPECT_FALSE(item->effectObject->activeSelf());
  }
  EXPECT_EQ(At(4, 1)->top->color(), engine::Color(1, 1, 1, 1));
  At(4, 1)->SetActive(true);  // a new try counts it again
  // The restart left the count at 3, so the platform touched anew makes it 4.
  EXPECT_EQ(level.state->ActualPlatforms, 4);
}

TEST_F(ItemPlatformTest, ASawSitsHalfIntoTheGroundItTouches) {
  struct Case {
    ItemType above, below;
    // The saw's centre starts at 6.3 + 1.05 = 7.35. Half a cell up puts it on the edge to the row
    // above, at 8.4, and half a cell down on the lower edge, at 6.3. Ground on both sides leaves
    // it in the middle.
    float shift;
  } cases[] = {{ItemType::Null, ItemType::Null, 0},
               {ItemType::Ground, ItemType::Null, 1.05f},
               {ItemType::Null, ItemType::GroundWithTopSpikes, -1.05f},
               {ItemType::GroundWithBoothSpikes, ItemType::Ground, 0},
               {ItemType::Jelly, ItemType::GroundTopElectrick, 0}};
  for (const Case& c : cases) {
    Grid().FillAtlasRect(0, 0, 32, 8, ItemType::Null);
    Grid().SetAtlasItem(5, 3, ItemType::CircuralSaw);
    Grid().SetAtlasItem(5, 4, c.above);
    Grid().SetAtlasItem(5, 2, c.below);
    Build();
    auto* saw = At<game::CircularSaw>(5, 3);
    ASSERT_TRUE(saw);
    EXPECT_NEAR(saw->transform().position().y, 3 * kCell + kCell / 2 + c.shift, 1e-4f) << static_cast<int>(c.above);
    EXPECT_NEAR(saw->transform().position().x, 5 * kCell + kCell / 2, 1e-4f);
  }
}

TEST_F(ItemPlatformTest, TheEaterGrowsAfterItsWarningAndARestartPutsItBack) {
  Grid().SetAtlasItem(9, 1, ItemType::SpikeBlobEater);
  Build();
  auto* eater = At<game::SpikeBlobEater>(9, 1);
  ASSERT_TRUE(eater);
  engine::GameObject& plant = *eater->plant;
  // Growing moves the plant, so its resting place has to be read before the trigger.
  const engine::Vec3 home = plant.transform().localPosition();
  EXPECT_FALSE(plant.activeSelf());
  EXPECT_EQ(eater->colorAble->color().a, 0.0f);
  engine::BehaviourCalls::OnTriggerEnter2D(*eater, *blob->GetComponent<engine::Collider2D>());
  // The warning blinks before the plant comes out, within the longest delay.
  float brightest = 0;
  // The delay is random, so the loop steps until the plant appears and gives up after 60 frames.
  // The warning blinks, and a single reading could hit a dark moment; the highest alpha seen
  // proves that it was lit.
  for (int frame = 0; frame < 60 && !plant.activeSelf(); ++frame) {
    level.t.Step();
    brightest = std::max(brightest, eater->colorAble->color().a);
  }
  EXPECT_GT(brightest, 0.0f);
  EXPECT_TRUE(plant.activeSelf());
  level.t.StepSeconds(0.3);
  EXPECT_FALSE(eater->isGrowing());
  // Once grown, the plant stands growHeight above its resting place and the warning is dark again.
  EXPECT_NEAR(plant.transform().localPosition().y, home.y + eater->growHeight, 1e-4f);
  EXPECT_EQ(eater->colorAble->color().a, 0.0f);

  level.manager->RestartLevel(false);
  EXPECT_FALSE(plant.activeSelf());
  EXPECT_EQ(plant.transform().localPosition(), home);
}

TEST_F(ItemPlatformTest, ASecondEntryRestartsTheEatersSequence) {
  Grid().SetAtlasItem(9, 1, ItemType::SpikeBlobEater);
  Build();
  auto* eater = At<game::SpikeBlobEater>(9, 1);
  auto& other = *blob->GetComponent<engine::Collider2D>();
  engine::BehaviourCalls::OnTriggerEnter2D(*eater, other);
  // Each wait is 0.8 of the shortest delay. Together they make 1.6 of it, by which time a first
  // sequence left running could already have brought the plant out, while the second is still
  // short of its earliest moment.
  level.t.StepSeconds(eater->randomGrowDelay.x * 0.8f);
  engine::BehaviourCalls::OnTriggerEnter2D(*eater, other);
  level.t.StepSeconds(eater->randomGrowDelay.x * 0.8f);
  EXPECT_FALSE(eater->plant->activeSelf()) << "the second entry's delay runs from its own start";
  // The longest delay plus the longest growth is enough for whatever values were drawn.
  level.t.StepSeconds(eater->randomGrowDelay.y + eater->randomGrowTime.y);
  EXPECT_TRUE(eater->plant->activeSelf());
}

}  // namespace
