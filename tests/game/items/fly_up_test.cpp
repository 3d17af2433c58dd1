/*
 * Checks the layer that flies a picture from a pickup to its HUD counter, using a fixed pool of
 * images. The rule behind most of the tests is that each request leads to exactly one HUD redraw,
 * whether the flight lands, finds no idle image, is cut short or has no layer to fly on. The
 * fixture creates the HUD, instantiates the layer's template and steps once before asking for the
 * instance. Other tests cover picture size, start point and target, and the last ones go through
 * real coins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/items/coin.h"
#include "game/items/fly_up.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "game/run/ui_handler.h"
#include "support/test_engine.h"

namespace {

using engine::Vec2;
using game::FlyUp;
using game::FlyUpTypes;

// Each call makes a new sprite object, which lets ImageOf find a picture by pointer even when two
// have the same size.
std::shared_ptr<engine::Sprite> Picture(int w, int h) {
  return engine::Sprite::Create(engine::Texture::FromImage(engine::Image(w, h)));
}

struct FlyUpTest : testing::Test {
  // Declared first so that the engine exists before the members below create objects in it, and is
  // torn down after them.
  testing_support::TestEngine t;
  game::UIHandler* hud = engine::GameObject::Create("UIHandler")->AddComponent<game::UIHandler>();
  FlyUp* layer = nullptr;
  std::shared_ptr<engine::Sprite> coin = Picture(40, 40);

  FlyUpTest() {
    // The template has to be registered before it can be instantiated by name, and the step lets
    // the new layer start before Instance is read.
    FlyUp::RegisterTemplates();
    engine::Resources::Instantiate(FlyUp::kTemplate);
    t.Step();
    layer = FlyUp::Instance();
  }
  // The pooled image that shows `sprite`, flying or landed.
  engine::ui::Image* ImageOf(const std::shared_ptr<engine::Sprite>& sprite) const {
    for (auto* image : layer->gameObject().GetComponentsInChildren<engine::ui::Image>(true)) {
      // A landed image keeps its sprite, so it can still be found after its flight. If several
      // images show the same sprite, the first one in the hierarchy is returned.
      if (image->sprite() == sprite) return image;
    }
    return nullptr;
  }
};

TEST_F(FlyUpTest, AFlightLandsOnItsCounterInAThirdOfASecondAndRedrawsTheHudOnce) {
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->idleCount(), FlyUp::kPoolSize);
  const engine::Vec3 target = layer->TargetPosition(FlyUpTypes::Coin);
  layer->UseFlyUpObject(coin, {300, 200}, FlyUpTypes::Coin);
  engine::ui::Image* image = ImageOf(coin);
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->enabled());
  const engine::Vec3 start = image->transform().position();
  // After 0.2 s the flight is still under way. The second 0.2 s brings the total to 0.4 s, past
  // the third of a second a flight takes.
  t.StepSeconds(0.2);
  EXPECT_EQ(layer->flyingCount(), 1);
  EXPECT_EQ(hud->textUpdates(), 0);
  const engine::Vec3 midway = image->transform().position();
  EXPECT_LT(glm::distance(midway, target), glm::distance(start, target)) << "on its way";
  t.StepSeconds(0.2);
  EXPECT_EQ(layer->flyingCount(), 0);
  EXPECT_EQ(layer->idleCount(), FlyUp::kPoolSize);
  // The image is switched off but left at the place it reached, so its final position can still be
  // compared with the target.
  EXPECT_FALSE(image->enabled());
  EXPECT_LT(glm::distance(image->transform().position(), target), 0.5f);
  EXPECT_EQ(hud->textUpdates(), 1);
}

TEST_F(FlyUpTest, AFlightThatCannotFlyStillRedrawsItsCounter) {
  // All requests come without a step between them, so no image returns to the pool while it is
  // being filled.
  for (int i = 0; i < FlyUp::kPoolSize; ++i) layer->UseFlyUpObject(coin, {100, 100}, FlyUpTypes::Coin);
  EXPECT_EQ(layer->flyingCount(), FlyUp::kPoolSize);
  layer->UseFlyUpObject(coin, {100, 100}, FlyUpTypes::Coin);
  EXPECT_EQ(layer->flyingCount(), FlyUp::kPoolSize) << "the eleventh is dropped";
  EXPECT_EQ(hud->textUpdates(), 1) << "but its counter is redrawn at once";
  t.StepSeconds(0.5);
  // One redraw per landed flight plus the immediate one for the dropped request: with a pool of
  // ten, eleven.
  EXPECT_EQ(hud->textUpdates(), FlyUp::kPoolSize + 1);
}

TEST_F(FlyUpTest, SwitchingTheLayerOffLandsEveryFlightAndRedrawsEachCounter) {
  for (int i = 0; i < 3; ++i) layer->UseFlyUpObject(coin, {100, 100}, FlyUpTypes::Vial1);
  t.Step();
  layer->gameObject().SetActive(false);
  EXPECT_EQ(layer->flyingCount(), 0);
  EXPECT_EQ(layer->idleCount(), FlyUp::kPoolSize);
  // The three redraws have happened by the time SetActive returns, as no step has run since.
  EXPECT_EQ(hud->textUpdates(), 3);
  for (auto* image : layer->gameObject().GetComponentsInChildren<engine::ui::Image>(true)) EXPECT_FALSE(image->enabled());
  // Switching the layer back on and waiting longer than a flight shows that the stopped flights
  // neither resume nor redraw a second time.
  layer->gameObject().SetActive(true);
  t.StepSeconds(0.5);
  EXPECT_EQ(hud->textUpdates(), 3) << "stopped flights land only once";
}

TEST_F(FlyUpTest, PicturesTakeTheTemplatesSizeAlongTheirLongerSideAndDnaALittleMore) {
  struct Case {
    int w, h;
    FlyUpTypes type;
    Vec2 size;
  };
  const Vec2 box = layer->flyUpImagesSize;
  ASSERT_GT(box.x, 0);
  // The longer side takes the box's length and the other keeps the picture's proportions. With a
  // box of 50 by 50, a 20 by 40 picture becomes 25 by 50, and the same picture as DNA becomes 32.5
  // by 65.
  for (const Case& c : {Case{20, 40, FlyUpTypes::Coin, {box.y / 2, box.y}}, Case{40, 20, FlyUpTypes::Vial3, {box.x, box.x / 2}},
                        Case{20, 40, FlyUpTypes::DNA, Vec2(box.y / 2, box.y) * 1.3f}}) {
    // A new sprite per case makes ImageOf return this case's image and not one still flying from
    // the case before.
    auto sprite = Picture(c.w, c.h);
    layer->UseFlyUpObject(sprite, {0, 0}, c.type);
    const Vec2 size = ImageOf(sprite)->rectTransform().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(size.y, c.size.y, 1e-3) << c.w << "x" << c.h;
  }
}

TEST_F(FlyUpTest, AFlightStartsWhereTheCameraShowsTheWorldPoint) {
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  // The camera stands away from the origin, so a start point that ignored its position would come
  // out wrong.
  cameraObject->transform().SetPosition({10, 5, -10});
  t.Step();
  const engine::Vec3 screen = camera->WorldToScreenPoint({12, 6, 0});
  // Anchored positions are in canvas units while the camera answers in screen pixels, hence the
  // division. At a scale of 2, screen x 400 becomes 200.
  const float scale = engine::ui::Canvas::Of(layer->gameObject())->scaleFactor();
  const auto start = layer->StartPointOf({12, 6, 0});
  ASSERT_TRUE(start);
  EXPECT_NEAR(start->x, screen.x / scale, 1e-3);
  EXPECT_NEAR(start->y, screen.y / scale, 1e-3);
  // Used as the image's anchored position, it is that screen point: the
  // flight leaves from there, its first step (3 x a 1/60 s frame) already taken.
  layer->UseFlyUpObject(coin, *start, FlyUpTypes::Coin);
  const engine::Vec3 at = ImageOf(coin)->transform().position();
  // The mix factor is 3 / 60 = 0.05, so the image is already 5% of the way: from 100 towards 200
  // it would stand at 105. No step runs after the request, which means the request itself makes
  // this first move.
  const engine::Vec3 expected = glm::mix(engine::Vec3(screen.x, screen.y, 0), layer->TargetPosition(FlyUpTypes::Coin), 3.0f / 60);
  EXPECT_NEAR(at.x, expected.x, 0.5);
  EXPECT_NEAR(at.y, expected.y, 0.5);
}

TEST(FlyUpWithoutCountersTest, AFlightToACounterTheHudLacksGoesToTheOrigin) {
  testing_support::TestEngine t;
  FlyUp::RegisterTemplates();
  // The canvas is built by hand with nothing but the layer on it, so the layer finds no counter to
  // aim at.
  auto* root = engine::ui::RectTransform::Create("Hud");
  root->gameObject().AddComponent<engine::ui::Canvas>();
  auto* layer = engine::ui::RectTransform::Create("Layer", root);
  layer->StretchToParent();
  FlyUp* fly = layer->gameObject().AddComponent<FlyUp>();
  t.Step();
  EXPECT_EQ(fly->TargetPosition(FlyUpTypes::DNA), engine::Vec3(0));
}

// Two coins picked up by the blob in one frame, with or without the layer.
struct TwoCoins {
  engine::Collider2D* blob = nullptr;
  game::Coin* a = nullptr;
  game::Coin* b = nullptr;

  TwoCoins() {
    engine::GameObject* player = engine::GameObject::Create("Blob");
    player->SetTag(game::CharacterMover::kPlayerTag);
    blob = player->AddComponent<engine::CircleCollider2D>();
    auto* handler = engine::GameObject::Create("CharacterHandler")->AddComponent<game::CharacterHandler>();
    // A coin reacts only to the handler's current character, and that character must also carry
    // the player tag set above.
    handler->actualCharacter = player->AddComponent<game::CharacterMover>();
    auto* level = engine::GameObject::Create("Level");
    a = engine::GameObject::Create("A", &level->transform())->AddComponent<game::Coin>();
    b = engine::GameObject::Create("B", &level->transform())->AddComponent<game::Coin>();
  }
  void PickBoth() {
    // Calling the callbacks directly, with no step between them, puts both pickups in the same
    // frame.
    engine::BehaviourCalls::OnTriggerEnter2D(*a, *blob);
    engine::BehaviourCalls::OnTriggerEnter2D(*b, *blob);
  }
};

TEST_F(FlyUpTest, TwoCoinsInOneFrameStartTwoFlightsAndRedrawTheHudTwice) {
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>();
  TwoCoins coins;
  // Both coins show the same sprite, so the flights cannot be told apart by picture and are
  // counted instead.
  coins.a->sprite = coin;
  coins.b->sprite = coin;
  coins.PickBoth();
  EXPECT_EQ(layer->flyingCount(), 2);
  t.StepSeconds(0.5);
  EXPECT_EQ(hud->textUpdates(), 2);
}

TEST(FlyUpMissingTest, CollectingWithoutAFlyUpLayerRedrawsTheHudAtOnce) {
  testing_support::TestEngine t;
  auto* hud = engine::GameObject::Create("UIHandler")->AddComponent<game::UIHandler>();
  TwoCoins coins;
  coins.PickBoth();
  // No step runs at all here, so both redraws must come from the pickups themselves and not from a
  // later landing.
  EXPECT_EQ(hud->textUpdates(), 2);
}

}  // namespace
