/*
 * Checks what LevelManager puts around the grid: the floor with its cap, the end wall, the finish
 * gate with its shadows, and the markers. Each test starts with its own ItemLevel; the first two
 * open the "obstacles" level before they read anything, while the marker test looks at the objects
 * as the fixture leaves them. Expected positions are world units, worked out from the level's
 * width and height in cells times kCell.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "game/items/item_level_fixture.h"

namespace {

using item_testing::ItemLevel;

constexpr float kCell = game::LevelManager::GRID_SIZE;

struct LevelFrameTest : testing::Test {
  ItemLevel level;
};

TEST_F(LevelFrameTest, TheFloorItsCapAndTheEndWallFrameTheLevel) {
  level.Open("obstacles");
  game::LevelManager& m = *level.manager;
  const float w = m.Width() * kCell;
  const float h = m.Height() * kCell;
  ASSERT_TRUE(m.ground && m.groundTop && m.groundRight);

  const engine::Bounds floor = m.ground->GetComponent<engine::BoxCollider2D>()->bounds();
  EXPECT_NEAR(floor.min().x, 0, 0.05f);
  EXPECT_NEAR(floor.max().x, w, 0.05f);
  EXPECT_NEAR(floor.max().y, 0, 0.05f) << "the floor's top is the grid's bottom edge";
  EXPECT_NEAR(floor.min().y, -30, 0.05f);
  // The sprite and the collider are sized apart, so the drawn floor is checked to end at the same
  // edge as the solid one.
  EXPECT_NEAR(m.ground->GetComponent<engine::SpriteRenderer>()->worldBounds().xMax(), w, 0.05f);

  const auto* cap = m.groundTop->GetComponent<engine::SpriteRenderer>();
  EXPECT_NEAR(cap->worldBounds().center().x, w / 2, 0.05f);
  // Centred on the level and one unit wider, the cap runs from -0.5 to w + 0.5 and overhangs each
  // end of the floor by half a unit.
  EXPECT_NEAR(cap->worldBounds().width, w + 1, 0.05f);

  // The wall hangs from the level's top-right corner down to the floor's bottom.
  const engine::Bounds wall = m.groundRight->GetComponent<engine::BoxCollider2D>()->bounds();
  EXPECT_NEAR(wall.min().x, w, 0.05f);
  EXPECT_NEAR(wall.max().y, h, 0.05f);
  EXPECT_NEAR(wall.min().y, -30, 0.05f);
  const engine::Rect drawn = m.groundRight->GetComponent<engine::SpriteRenderer>()->worldBounds();
  EXPECT_NEAR(drawn.yMax(), h, 0.05f);
  EXPECT_NEAR(drawn.yMin(), -30, 0.05f);
}

TEST_F(LevelFrameTest, TheFinishGateStandsOnItsCellAndItsShadowsOnWhatIsBelow) {
  level.Open("obstacles");  // the finish at (46, 1), over the bottom row's ground
  game::LevelManager& m = *level.manager;
  ASSERT_TRUE(m.finalPoint);
  EXPECT_EQ(m.finalPoint->transform().position(), engine::Vec3(46 * kCell, kCell, 0));
  ASSERT_EQ(m.fpShadow.size(), 2u);
  for (const auto& shadow : m.fpShadow) EXPECT_TRUE(shadow->activeSelf());
  // Moving the gate off the ground and back shows that SetFinalPoint works the shadows out again
  // each time, in both directions.
  m.SetFinalPoint(6);  // over empty cells
  for (const auto& shadow : m.fpShadow) EXPECT_FALSE(shadow->activeSelf());
  m.SetFinalPoint(0);
  for (const auto& shadow : m.fpShadow) EXPECT_TRUE(shadow->activeSelf());
}

TEST_F(LevelFrameTest, TheMarkersHaveALookAndTheRecordMarkerItsText) {
  game::LevelManager& m = *level.manager;
  ASSERT_TRUE(m.spawnPoint && m.recordPoint && m.finalPoint);
  for (engine::GameObject* marker : {m.spawnPoint.Get(), m.recordPoint.Get(), m.finalPoint.Get()}) {
    auto* picture = marker->GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_TRUE(picture) << marker->name();
    EXPECT_FALSE(picture->sprite()->isPlaceholder()) << marker->name();
  }
  auto* text = m.recordPoint->GetComponentInChildren<engine::TextRenderer>(true);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "Record");
}

}  // namespace
