/*
 * Checks jelly blocks and pipes built from grid cells, with the same cycle throughout: write the
 * cells, Build, then fetch the item with At. The jelly tests read the generated mesh, its trigger
 * and the way a large area is divided. The pipe tests follow the mask of neighbouring pipes, which
 * selects the picture and the collider outline, and the decoration given to some horizontal
 * pieces. Pipes are also rebuilt in place, where the old picture, outline or decoration has to
 * give way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/item_level_fixture.h"
#include "game/items/level_item_jelly.h"
#include "game/items/level_item_pipe.h"

namespace {

using game::ItemType;
using game::LevelItemJelly;
using game::LevelItemPipe;
using item_testing::ItemLevel;

constexpr float kCell = game::LevelManager::GRID_SIZE;

struct JellyAndPipeTest : testing::Test {
  ItemLevel level;
  game::VrelAtlas& Grid() { return *level.manager->Atlas(); }
  // Grid changes show in the items only after this rebuild; the step then gives them a frame.
  void Build() {
    level.manager->UpdateItemsFromAtlas();
    level.t.Step();
  }
  // Null when the item built at the cell is of another class than T.
  template <class T>
  T* At(int x, int y) {
    return dynamic_cast<T*>(level.manager->BuiltItemAt(x, y));
  }
};

TEST_F(JellyAndPipeTest, AJellyIsALatticeOfItsCellCornersReachingHalfItsOversizeBeyond) {
  Grid().FillAtlasRect(3, 2, 2, 1, ItemType::Jelly);
  Build();
  LevelItemJelly* jelly = At<LevelItemJelly>(3, 2);
  ASSERT_TRUE(jelly);
  const engine::Mesh& mesh = *jelly->renderer->mesh();
  // Two cells by one have 3 x 2 corners, and each cell takes two triangles of three indices, 12 in
  // all.
  ASSERT_EQ(mesh.vertices.size(), 6u);
  EXPECT_EQ(mesh.triangles.size(), 12u);
  // The oversize of 1.05 is shared between opposite sides, so the lattice runs from -2.625 to
  // 2.625 across and from -1.575 to 1.575 upward.
  EXPECT_NEAR(mesh.vertices[0].x, -(4.2f + 1.05f) / 2, 1e-4f);
  EXPECT_NEAR(mesh.vertices[0].y, -(2.1f + 1.05f) / 2, 1e-4f);
  EXPECT_EQ(mesh.uvs[4], engine::Vec2(1, 1));  // row 1, column 1: one texture repeat per cell
  // Vertices are numbered row by row from the lower left, three to a row here, so vertex 3 lies
  // above 0 and 4 above 1. Both triangles of the first cell go round clockwise.
  EXPECT_THAT(std::vector<std::uint32_t>(mesh.triangles.begin(), mesh.triangles.begin() + 6),
              testing::ElementsAre(0u, 3u, 1u, 1u, 3u, 4u));
  // The material reads the block's size in cells beside the cell coordinates.
  const engine::Vec4 cells = jelly->renderer->properties().GetVector(LevelItemJelly::kCellsProperty);
  EXPECT_EQ(engine::Vec2(cells.x, cells.y), engine::Vec2(2, 1));
  // Centred on its cells, its trigger over the whole mesh.
  EXPECT_NEAR(jelly->transform().position().x, 3 * kCell + kCell, 1e-4f);
  EXPECT_NEAR(jelly->transform().position().y, 2 * kCell + kCell / 2, 1e-4f);
  EXPECT_TRUE(jelly->collider->isTrigger());
  EXPECT_NEAR(jelly->collider->size().x, 4.2f + 1.05f, 1e-4f);
  EXPECT_EQ(jelly->gameObject().tag(), "gravityJelly");
}

TEST_F(JellyAndPipeTest, AWideJellyAreaSplitsBeforeItsMeshPassesTheVertexLimit) {
  level.manager->SetMaxSize(400, 150);
  level.manager->SetHeight(150);
  level.manager->SetWidth(260);
  // One mesh for all 250 columns would need 251 x 151 = 37901 vertices.
  Grid().FillAtlasRect(0, 0, 250, 150, ItemType::Jelly);
  Build();
  std::vector<LevelItemJelly*> jellies = level.manager->GetItems<LevelItemJelly>();
  ASSERT_EQ(jellies.size(), 2u);
  std::vector<int> widths;
  for (LevelItemJelly* j : jellies) {
    widths.push_back(j->Width());
    EXPECT_EQ(j->renderer->mesh()->vertices.size(), static_cast<std::size_t>((j->Width() + 1) * (j->Height() + 1)));
    EXPECT_LE(j->renderer->mesh()->vertices.size(), static_cast<std::size_t>(LevelItemJelly::kMaxVertices));
  }
  // 216 columns of full height make 217 x 151 = 32767 vertices, and one more column would make
  // 32918. The remaining 34 columns become a second jelly of 35 x 151 = 5285.
  EXPECT_THAT(widths, testing::UnorderedElementsAre(216, 34));
}

TEST_F(JellyAndPipeTest, APipeShowsThePictureOfItsPipeNeighbours) {
  // Pipes around the centre (10, 4) in the pattern of each mask.
  const engine::Vec2 around[4] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  // Bit 0 stands for the left neighbour, bit 1 for the right, bit 2 for the one above and bit 3
  // for the one below. Mask 5, for example, puts pipes at (9, 4) and (10, 5).
  for (int mask = 0; mask < 16; ++mask) {
    Grid().FillAtlasRect(0, 0, 32, 8, ItemType::Null);
    Grid().SetAtlasItem(10, 4, ItemType::Pipe);
    for (int bit = 0; bit < 4; ++bit) {
      if (mask & (1 << bit)) Grid().SetAtlasItem(10 + static_cast<int>(around[bit].x), 4 + static_cast<int>(around[bit].y), ItemType::Pipe);
    }
    Build();
    LevelItemPipe* pipe = At<LevelItemPipe>(10, 4);
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->neighbor, mask);
    EXPECT_EQ(pipe->active->sprite(), pipe->PictureFor(mask)->sprite) << mask;
    // The collider has one path for each outline of the chosen picture, so the shape changes
    // together with the sprite.
    EXPECT_EQ(pipe->polygonCollider->pathCount(), static_cast<int>(pipe->PictureFor(mask)->outline.size())) << mask;
  }
  // The lone piece and the crossing share a picture; no two other masks do.
  const LevelItemPipe* pipe = At<LevelItemPipe>(10, 4);
  EXPECT_EQ(pipe->PictureFor(0)->sprite, pipe->PictureFor(15)->sprite);
  for (int a = 1; a < 15; ++a) {
    for (int b = a + 1; b < 15; ++b) EXPECT_NE(pipe->PictureFor(a)->sprite, pipe->PictureFor(b)->sprite) << a << " " << b;
  }
  // The masks end at 15, and a lookup beyond them gives null, which callers have to expect.
  EXPECT_EQ(pipe->PictureFor(16), nullptr);
}

TEST_F(JellyAndPipeTest, AddingANeighbourChangesAReusedPipesPictureAndCollider) {
  Grid().SetAtlasItem(6, 3, ItemType::Pipe);
  Build();
  LevelItemPipe* pipe = At<LevelItemPipe>(6, 3);
  ASSERT_TRUE(pipe);
  EXPECT_EQ(pipe->active->sprite(), pipe->_stanalone.sprite);
  // This is a copy, so it still holds the lone piece's path after the rebuild replaces the
  // collider's.
  const auto standalonePath = pipe->polygonCollider->GetPath(0);
  Grid().SetAtlasItem(7, 3, ItemType::Pipe);
  Build();
  ASSERT_EQ(At<LevelItemPipe>(6, 3), pipe);
  // With a neighbour only on its right the pipe is the left end of a run.
  EXPECT_EQ(pipe->active->sprite(), pipe->_leftEnd.sprite);
  EXPECT_EQ(pipe->polygonCollider->pathCount(), static_cast<int>(pipe->_leftEnd.outline.size()));
  EXPECT_NE(pipe->polygonCollider->GetPath(0), standalonePath);
  // Scaled to fill its cell exactly, centred on it.
  EXPECT_NEAR(pipe->active->size().x * pipe->transform().localScale().x, kCell, 1e-4f);
  EXPECT_NEAR(pipe->transform().position().x, 6 * kCell + kCell / 2, 1e-4f);
}

TEST_F(JellyAndPipeTest, EveryFifthHorizontalPipeOfALevelCarriesADecoration) {
  Grid().FillAtlasRect(1, 2, 13, 1, ItemType::Pipe);  // eleven horizontal pieces between two ends
  Build();
  std::vector<int> decorated;
  for (int x = 1; x <= 13; ++x) {
    LevelItemPipe* pipe = At<LevelItemPipe>(x, 2);
    ASSERT_TRUE(pipe);
    if (pipe->decor) {
      decorated.push_back(x);
      EXPECT_EQ(pipe->decor->gameObject().name(), "Decor");
      EXPECT_EQ(pipe->decor->sortingOrder(), 4);
      EXPECT_EQ(pipe->decor->drawMode(), engine::SpriteRenderer::DrawMode::Simple);
    }
  }
  // Built column by column: the fifth and tenth horizontal pieces.
  EXPECT_THAT(decorated, testing::ElementsAre(6, 11));
  // An end piece loses its decoration: the pipe at 11 becomes a right end.
  Grid().FillAtlasRect(12, 2, 2, 1, ItemType::Null);
  Build();
  // The piece at 11 now has a pipe only on its left. Being reused, it would keep the old
  // decoration if the rebuild did not remove it.
  EXPECT_FALSE(At<LevelItemPipe>(11, 2)->decor);
}

}  // namespace
