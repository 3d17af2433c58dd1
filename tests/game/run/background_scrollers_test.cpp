/*
 * Runs the scrolling and camera-following background components in a test engine and checks where
 * they put things. Each test builds its objects, steps once so that the components can start, then
 * moves the camera or flips a state and steps again before it reads positions, texture offsets or
 * shader globals. Most changes show only after that further step. Objects are reached through raw
 * pointers and live in the engine, so the engine is created first in each test or fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/codec/image.h"
#include "game/level/game_state_controller.h"
#include "game/run/background_components.h"
#include "game/run/column_camera.h"
#include "game/run/offset_scroller.h"
#include "game/run/parallax_scroller.h"
#include "support/test_engine.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// An orthographic size of 5 is half the view's height, so the view is 10 units high. The tests
// hand the camera to no component; the tag marks it as the main one.
engine::Camera* MainCamera(Vec3 at) {
  GameObject* eye = GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(5);
  eye->transform().SetPosition(at);
  return camera;
}

// A tile 4 units wide.
std::shared_ptr<engine::Sprite> Tile() {
  // 400 by 100 pixels at 100 to the unit make 4 by 1 units. The height of 1 matters to the snapper
  // test.
  return engine::Sprite::Create(engine::Texture::FromImage(engine::Image(400, 100)), {}, engine::Vec2(0), 100);
}

TEST(ParallaxScrollerTest, SlidesAgainstTheCameraRecyclesOnTheLeftAndSnapsHomeAfterAJumpBack) {
  testing_support::TestEngine t;
  engine::Camera* camera = MainCamera({0, 0, -10});
  auto* strip = GameObject::Create("Strip")->AddComponent<game::ParallaxScroller>();
  strip->Elems = {{Tile(), 1}};
  // Half the camera's travel: a camera at x 10 puts the strip at -5, one at 41 puts it at -20.5.
  strip->speed = 0.5f;
  t.Step();
  // Twice a 1280 screen in pixels of 100 to the unit: seven tiles of 4 units, each 2 % over the last.
  auto tiles = strip->generatedObjects();
  ASSERT_EQ(tiles.size(), 7u);
  // Neighbours stand 3.92 units apart, a little less than a tile's width, so no gap shows between
  // them.
  EXPECT_NEAR(tiles[1]->transform().position().x, 4 * 0.98f, 1e-4f);
  camera->transform().SetPosition({10, 0, -10});
  t.Step();
  EXPECT_NEAR(strip->transform().position().x, -5, 1e-4f);
  EXPECT_NEAR(strip->generatedObjects().front()->transform().position().x, -5, 1e-4f);
  // Far enough that the first tile drifts past x -20: it goes, one joins on the right.
  camera->transform().SetPosition({41, 0, -10});
  t.Step();
  tiles = strip->generatedObjects();
  // The count stays the same because one tile leaves as another joins, and the new one must keep
  // the usual spacing of 3.92.
  ASSERT_EQ(tiles.size(), 7u);
  EXPECT_NEAR(tiles.back()->transform().position().x - tiles[tiles.size() - 2]->transform().position().x, 4 * 0.98f,
              1e-4f);
  // A restart puts the camera back at the start.
  camera->transform().SetPosition({0, 0, -10});
  t.Step();
  EXPECT_EQ(strip->transform().position(), Vec3(0));
  // The recycled tile had made its right-hand neighbour the first. Sliding the strip back alone
  // would leave that one at about x 3.92, so the tiles must be laid out again from the start.
  EXPECT_NEAR(strip->generatedObjects().front()->transform().position().x, 0, 1e-4f);
}

TEST(ParallaxScrollerTest, NeverSinksBelowItsLowestY) {
  testing_support::TestEngine t;
  engine::Camera* camera = MainCamera({0, 0, -10});
  auto* strip = GameObject::Create("Strip")->AddComponent<game::ParallaxScroller>();
  strip->Elems = {{Tile(), 1}};
  t.Step();
  // A camera that rises by 30 pushes the strip down, far enough to meet the limit.
  camera->transform().SetPosition({0, 30, -10});
  t.Step();
  EXPECT_FLOAT_EQ(strip->transform().position().y, game::ParallaxScroller::kLowestY);
}

// Members are built in the order they are declared: the engine before any object, the state
// controller before the scroller, and the mesh renderer before the scroller that shares its
// object.
struct OffsetScrollerTest : testing::Test {
  testing_support::TestEngine t;
  game::GameStateController* state =
      GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
  GameObject* streaks = GameObject::Create("Streaks");
  engine::MeshRenderer* mesh = streaks->AddComponent<engine::MeshRenderer>();
  game::OffsetScroller* scroller = streaks->AddComponent<game::OffsetScroller>();
};

TEST_F(OffsetScrollerTest, RushesWhileLightSpeedLastsAndEasesBackToRestWithinHalfASecond) {
  scroller->speed = 2;
  t.Step();
  state->LightSpeedPickUp(true);
  t.StepSeconds(0.2);
  const float moving = mesh->material().textureOffset().x;
  // Speed 2 for 0.2 s gives about 0.4. The bounds leave room for the step length but exclude a
  // texture at rest.
  EXPECT_GT(moving, 0.3f);
  EXPECT_LT(moving, 1.0f);
  state->LightSpeedPickUp(false);
  // Slightly more than the half second of easing, so the last step is over and the offset can be
  // compared with exactly 0.
  t.StepSeconds(0.55);
  EXPECT_FLOAT_EQ(mesh->material().textureOffset().x, 0);
  EXPECT_FALSE(scroller->speeding);
}

// The direction is a shader global, written during a step: it is read only after one, both before
// and after the turn.
TEST_F(OffsetScrollerTest, TellsTheShadersTheRunningDirectionUntilItIsTurned) {
  t.Step();
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat(game::OffsetScroller::kRunningDirection), 1);
  scroller->InverseDirection();
  t.Step();
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat(game::OffsetScroller::kRunningDirection), -1);
}

TEST_F(OffsetScrollerTest, AScrollerThatIsGoneNoLongerHearsTheBoost) {
  t.Step();
  // The object goes during the following step, so the boost must not be signalled before that step
  // has run.
  engine::Destroy(streaks);
  t.Step();
  state->LightSpeedPickUp(true);  // would reach a freed scroller if it stayed subscribed
  t.Step();
  // Nothing is left to measure; getting this far without a crash is the result.
  SUCCEED();
}

TEST(ColumnCameraTest, SendsItsDecorationAcrossTheWholeViewOnlyWhileTheBlobIsShown) {
  testing_support::TestEngine t;
  GameObject* eye = GameObject::Create("Background Camera");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(5);
  GameObject* cloud = GameObject::Create("Cloud");
  cloud->transform().SetPosition({0, 3, 0});
  auto* crossing = eye->AddComponent<game::ColumnCamera>();
  crossing->column = cloud;
  crossing->travelTime = 2;
  bool shown = false;
  // Asked again as the game runs. It refers to the local flag, so changing the flag is all it
  // takes to start the crossing.
  crossing->moving = [&] { return shown; };
  t.Step();
  // Just beyond the right edge of a 16:9 view, not inside it.
  const float edge = 5 * camera->aspect() + 1;
  EXPECT_NEAR(cloud->transform().position().x, edge, 1e-4f);
  t.StepSeconds(1);
  // A second with the blob hidden must not use up any of the travel time.
  EXPECT_NEAR(cloud->transform().position().x, edge, 1e-4f);
  shown = true;
  t.StepSeconds(1);
  // Half of the 2 s takes it halfway, from 9.89 to 0. At 9.89 units a second the tolerance of 0.2
  // is worth about 0.02 s of travel.
  EXPECT_NEAR(cloud->transform().position().x, 0, 0.2f);
  EXPECT_FLOAT_EQ(cloud->transform().position().y, 3);
  // 2.05 s in all, just past the end of the journey, where the cloud must rest at the left edge.
  t.StepSeconds(1.05);
  EXPECT_NEAR(cloud->transform().position().x, -edge, 1e-4f);
}

TEST(BackgroundComponentsTest, ABackgroundCameraFollowsTheMainCameraUpAndDownOnly) {
  testing_support::TestEngine t;
  engine::Camera* main = MainCamera({3, 2, -10});
  auto* follower = GameObject::Create("Follower")->AddComponent<game::backgroundCamera>();
  follower->transform().SetPosition({7, 5, 1});
  t.Step();
  main->transform().SetPosition({20, -1, -10});
  t.Step();
  // The main camera went down by 3, from 2 to -1, so the follower goes from 5 to 2. Its own x and
  // z stay as they were placed.
  EXPECT_EQ(follower->transform().position(), Vec3(7, 2, 1));
}

TEST(BackgroundComponentsTest, ShaderHelpersSetTheirValues) {
  testing_support::TestEngine t;
  GameObject* mesh = GameObject::Create("Mesh");
  auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
  // The order reaches the renderer on the same object at once, with no step between.
  mesh->AddComponent<game::MeshSortingOrder>()->SetSortingOrder(-7);
  EXPECT_EQ(renderer->sortingOrder(), -7);
  GameObject* blob = GameObject::Create("Blob");
  blob->AddComponent<game::GroundTileShaderPos>();
  blob->transform().SetPosition({4, -2, 3});
  t.Step();
  // Only x and y are passed on; the blob's z of 3 arrives as 0.
  EXPECT_EQ(engine::Shader::GetGlobalVector(game::GroundTileShaderPos::kTargetPos), engine::Vec4(4, -2, 0, 0));
}

// Of two backgrounds the newer one stays; of two snappers the first is the
// instance, and it measures its segments by the first one's height.
TEST(BackgroundComponentsTest, TheNewestBackgroundAndTheFirstSnapperAreTheInstances) {
  testing_support::TestEngine t;
  EXPECT_EQ(game::BackGround::Instance(), nullptr);
  // A handle turns false once its object is destroyed, which a raw pointer could not show.
  engine::Handle<GameObject> older = GameObject::Create("Older");
  auto* first = older->AddComponent<game::BackGround>();
  t.Step();
  EXPECT_EQ(game::BackGround::Instance(), first);
  auto* newer = GameObject::Create("Newer")->AddComponent<game::BackGround>();
  t.Step();
  EXPECT_FALSE(older) << "the older background's object is gone";
  EXPECT_EQ(game::BackGround::Instance(), newer);
  engine::Destroy(&newer->gameObject());
  t.Step();
  // Destroying the current instance must also clear it, or callers would be left with a dangling
  // pointer.
  EXPECT_EQ(game::BackGround::Instance(), nullptr);

  GameObject* segment = GameObject::Create("Segment");
  segment->AddComponent<engine::SpriteRenderer>()->SetSprite(Tile());
  // A tile 1 unit high scaled by 3 gives the segment height of 3 expected below.
  segment->transform().SetLocalScale({1, 3, 1});
  auto* snapper = GameObject::Create("Snapper")->AddComponent<game::BackgroundSnapper>();
  snapper->segments = {segment};
  auto* second = GameObject::Create("Second")->AddComponent<game::BackgroundSnapper>();
  t.Step();
  EXPECT_EQ(game::BackgroundSnapper::Instance(), snapper);
  EXPECT_NEAR(snapper->segemntHeight, 3, 1e-4f);
  // The second snapper has no segments and is not the instance, so its height is never measured.
  EXPECT_EQ(second->segemntHeight, 0);
}

}  // namespace
