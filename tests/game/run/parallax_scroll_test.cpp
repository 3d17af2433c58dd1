/*
 * Checks that a parallax layer keeps its background camera's view covered with tiles, follows the
 * main camera at a reduced rate and takes the level's colour. The fixture builds the scene and
 * steps once, so the tiles exist before a test body runs. Tests then move the main camera through
 * MoveMain, which steps the engine as it goes, and compare the layer's position and tiles with the
 * view.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "game/foundation/messenger.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/player/config_database.h"
#include "game/run/parallax_scroll.h"
#include "support/test_engine.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::ParallaxScroll;

// A background camera whose view is 16 by 9 units with its lower edge on
// y 0, the level's main camera, and one layer of 4 by 12 unit tiles.
struct ParallaxFixture : testing::Test {
  // Declared first, so the engine is running before the constructor body creates objects in it.
  testing_support::TestEngine t;
  engine::Camera* main = nullptr;
  engine::Camera* background = nullptr;
  game::LevelManager* level = nullptr;
  ParallaxScroll* layer = nullptr;

  ParallaxFixture() {
    game::Messenger::RegisterTemplate();
    auto* config = GameObject::Create("ConfigDatabase")->AddComponent<game::ConfigDatabase>();
    config->bgColors = {{"ID_A", engine::Color::FromHex(0x7EC8F2)}, {"ID_B", engine::Color::FromHex(0x5FA865)}};
    GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
    level = GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
    // Index 0 is the colour the layer starts with and index 1 the one a test switches to; an index
    // outside the list gives no colour.
    level->ActualLevel().colorLookup = [config](int i) -> std::optional<engine::Color> {
      if (i < 0 || i >= static_cast<int>(config->bgColors.size())) return std::nullopt;
      return config->bgColors[static_cast<std::size_t>(i)].color;
    };
    auto* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 0, -10});
    main = eye->AddComponent<engine::Camera>();
    auto* back = GameObject::Create("Background Camera");
    back->transform().SetPosition({0, 4.5f, -10});
    background = back->AddComponent<engine::Camera>();
    // Half the view's height: around a centre at y 4.5 the view spans 0 to 9.
    background->SetOrthographicSize(4.5f);
    // 400 by 1200 pixels at 100 per unit make 4 by 12 units. The zero pivot puts a tile's position
    // at its lower left corner, which ExpectCovered relies on when it reads positions as left
    // edges.
    auto tile = engine::Sprite::Create(nullptr, engine::Rect{0, 0, 400, 1200}, engine::Vec2(0), 100);
    layer = GameObject::Create("Layer")->AddComponent<ParallaxScroll>();
    layer->renderCamera = background;
    // At distance 2 the layer moves half as far as the main camera, and its tiles sort at -2.
    layer->distance = 2;
    layer->Elems = {{tile, 1}};
    t.Step();
  }
  void MoveMain(Vec3 by, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      main->transform().SetPosition(main->transform().position() + by / static_cast<float>(frames));
      t.Step();
    }
  }
  // The tiles leave no gap over the view and keep to at most one beyond each edge.
  void ExpectCovered() {
    const auto tiles = layer->generatedObjects();
    ASSERT_FALSE(tiles.empty());
    const engine::Rect view = layer->visibleArea;
    // The spacing of neighbouring tiles, which is their width scaled by the overlap factor. If it
    // is slightly under 4, a view 16 wide needs 5 tiles, and the limit below is 7.
    const float w = 4 * ParallaxScroll::kOverlap;
    EXPECT_LE(tiles.front()->transform().position().x, view.xMin() + 1e-3f);
    EXPECT_GE(tiles.back()->transform().position().x + w, view.xMax() - 1e-3f);
    for (std::size_t i = 1; i < tiles.size(); ++i) {
      EXPECT_NEAR(tiles[i]->transform().position().x - tiles[i - 1]->transform().position().x, w, 1e-3f);
    }
    EXPECT_LE(tiles.size(), static_cast<std::size_t>(std::ceil(view.width / w)) + 2);
  }
};

TEST_F(ParallaxFixture, TheLayerFillsTheBackgroundViewTintedWithTheLevelsColour) {
  EXPECT_NEAR(layer->visibleArea.width, 16, 1e-3f);
  EXPECT_NEAR(layer->visibleArea.yMin(), 0, 1e-4f);
  ExpectCovered();
  for (auto* tile : layer->generatedObjects()) {
    EXPECT_EQ(tile->color(), engine::Color::FromHex(0x7EC8F2));
    EXPECT_EQ(tile->sortingOrder(), -2);
  }
}

TEST_F(ParallaxFixture, TheMainCamerasMoveShiftsTheLayerByItsShareOfTheDistance) {
  const float x = layer->transform().position().x;
  MoveMain(Vec3(10, 0, 0));
  t.Step(3);
  EXPECT_NEAR(layer->transform().position().x, x - 5, 1e-3f);
}

TEST_F(ParallaxFixture, TheLayerNeverRisesAboveItsFootNorSinksPastItsTop) {
  MoveMain(Vec3(0, -40, 0));
  EXPECT_NEAR(layer->transform().position().y, 0, 1e-4f);
  // Half of 100 would carry the layer far below the view, so the limit must hold it.
  MoveMain(Vec3(0, 100, 0), 10);
  t.Step(3);
  // Tiles 12 tall in a view 9 tall sink at most 3.
  EXPECT_NEAR(layer->transform().position().y, -3, 1e-3f);
}

TEST_F(ParallaxFixture, ALongRunKeepsTheViewCoveredWithAFewRecycledTiles) {
  MoveMain(Vec3(300, 0, 0), 300);
  ExpectCovered();
  MoveMain(Vec3(-150, 0, 0), 150);
  ExpectCovered();
  // The way out shifts the layer by 150 units, about 37 tile widths; without reuse the children
  // would far exceed 10.
  EXPECT_LE(layer->transform().childCount(), 10);
}

TEST_F(ParallaxFixture, ChangingTheLevelsColourRecoloursEveryTileAtOnce) {
  // No step follows before the check: the tiles must change within this call.
  level->ActualLevel().SetColor(1);
  for (auto* tile : layer->generatedObjects()) EXPECT_EQ(tile->color(), engine::Color::FromHex(0x5FA865));
}

}  // namespace
