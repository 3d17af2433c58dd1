/*
 * Exercises paint on still and moving surfaces. An accepted splash adds a record with a stencil
 * value; the surface's sprite writes that value and the splash draws only where it finds it.
 * Records can outnumber the splash objects, which are reused oldest first, and a moving surface
 * keeps one value across deaths until it is released. The tests make splashes through the fixture,
 * step the engine, then read the records from splatters and the live objects from splats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/game_state_controller.h"
#include "game/run/splatter_handler.h"
#include "game/run/splatter_object.h"
#include "support/test_engine.h"

namespace {

using engine::GameObject;
using engine::StencilState;
using engine::Vec3;
using game::SplatterHandler;
using game::SplatterObject;

constexpr int kSimple = static_cast<int>(SplatterObject::SplatterTypes::Simple);

struct SplatterFixture : testing::Test {
  testing_support::TestEngine t;
  SplatterHandler* paint = nullptr;
  engine::Camera* camera = nullptr;

  // The camera is tagged before the handler is added, and the last step lets both start before a
  // test paints. The camera stands at the origin, which makes a surface at x 100 the far one in
  // the release test.
  SplatterFixture() {
    SplatterObject::RegisterTemplate();
    auto* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 0, -10});
    camera = eye->AddComponent<engine::Camera>();
    paint = GameObject::Create("SplatterHandler")->AddComponent<SplatterHandler>();
    t.Step();
  }

  // A surface with a sprite on a child, as the level's items are built.
  GameObject* Surface(const char* name, Vec3 at = Vec3(0)) {
    GameObject* item = GameObject::Create(name);
    item->transform().SetPosition(at);
    GameObject* look = GameObject::Create("Look", &item->transform());
    look->AddComponent<engine::SpriteRenderer>();
    return item;
  }
  // The stencil state sits on the child's renderer, so tests read it through here and not from the
  // item itself.
  static engine::SpriteRenderer* LookOf(GameObject* item) { return item->GetComponentInChildren<engine::SpriteRenderer>(); }
  // Both points are the same, so the splash has no way to fly. An empty list is fine: the splash
  // is made, but no surface writes its value.
  void Static(std::vector<engine::Transform*> on, Vec3 at = Vec3(0)) {
    paint->CreateStaticSplash(on, at, at, 0, kSimple);
  }
  void Dynamic(GameObject* on, Vec3 at = Vec3(0)) { paint->CreateDynamicSplash(on->transform(), at, at, 0, kSimple); }
  // Keeps the order of the records, oldest first, so a test can tell which splash holds which
  // value.
  std::vector<int> Values() const {
    std::vector<int> values;
    for (const auto& record : paint->splatters()) values.push_back(record.stencilValue);
    return values;
  }
};

TEST_F(SplatterFixture, FirstDeathMakesOneHalfSeeThroughSplashOnTheSurfacesAroundIt) {
  GameObject* ground = Surface("Ground");
  Static({&LookOf(ground)->transform()}, Vec3(2, 1, 0));
  // Forty frames are enough for the splash to finish growing; the size checks below depend on it.
  t.Step(40);
  ASSERT_EQ(paint->splats().size(), 1u);
  GameObject* splash = paint->splats().front();
  auto* look = splash->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(look->stencil(), (StencilState{StencilState::Mode::Equal, 1}));
  EXPECT_FLOAT_EQ(look->color().a, 0.5f);
  EXPECT_EQ(LookOf(ground)->stencil(), (StencilState{StencilState::Mode::Write, 1}));
  EXPECT_EQ(Values(), std::vector<int>{1});
  // In front of the blob, grown to full size where it landed.
  EXPECT_NEAR(splash->transform().position().z, -0.1f, 1e-5f);
  EXPECT_NEAR(splash->transform().localScale().x, splash->GetComponent<SplatterObject>()->defLocalScale.x, 1e-4f);
  // Guards the check above, which would also pass if both scales were close to zero.
  EXPECT_GT(splash->transform().localScale().x, 0.5f);
}

TEST_F(SplatterFixture, ASplashAtTheBlobsCentreGrowsWhereItIsInsteadOfFlyingNowhere) {
  // Depth is ignored. These points differ only in z, so the direction is zero rather than a
  // normalised zero length; in the next line (0, 2, 5) loses its 5 and becomes (0, 1, 0).
  EXPECT_EQ(SplatterObject::FlightDirection(Vec3(3, 4, 0), Vec3(3, 4, -0.1f)), Vec3(0));
  EXPECT_EQ(SplatterObject::FlightDirection(Vec3(0), Vec3(0, 2, 5)), Vec3(0, 1, 0));
  Static({}, Vec3(3, 4, 0));
  t.Step(40);
  const Vec3 at = paint->splats().front()->transform().position();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
  EXPECT_NEAR(at.x, 3, 1e-4f);
  EXPECT_NEAR(at.y, 4, 1e-4f);
}

TEST_F(SplatterFixture, TheFourthSplashTakesTheOldestObject) {
  for (int i = 0; i < 3; ++i) Static({}, Vec3(static_cast<float>(i) * 5, 0, 0));
  t.Step();
  // Copied before the fourth splash, which moves the front object to the back of the list.
  const std::vector<GameObject*> before = paint->splats();
  Static({}, Vec3(40, 2, 0));
  t.Step(40);
  const std::vector<GameObject*> after = paint->splats();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after.back(), before.front());
  EXPECT_NEAR(after.back()->transform().position().x, 40, 1e-4f);
  // The first record stays although its object now shows the fourth splash: four records, three
  // objects.
  EXPECT_EQ(paint->splatters().size(), 4u);
}

TEST_F(SplatterFixture, MovingSurfacesGetTheirOwnValueAndShareItBetweenDeaths) {
  GameObject* ground = Surface("Ground");
  GameObject* lift = Surface("Lift");
  GameObject* saw = Surface("Saw");
  Static({&LookOf(ground)->transform()});
  Dynamic(lift);
  Dynamic(lift);
  Dynamic(saw);
  // The still ground holds 1, both deaths on the lift share 2, and the saw gets the next free
  // value, 3.
  EXPECT_EQ(Values(), (std::vector<int>{1, 2, 2, 3}));
  EXPECT_EQ(LookOf(lift)->stencil(), (StencilState{StencilState::Mode::Write, 2}));
  EXPECT_EQ(LookOf(saw)->stencil(), (StencilState{StencilState::Mode::Write, 3}));
}

TEST_F(SplatterFixture, PaintFollowsAMovingObjectButStaysPutOnASpikeAndSkipsPickups) {
  paint->paintStaysInPlace = [](const GameObject& o) { return o.name() == "Spike"; };
  paint->takesNoPaint = [](const GameObject& o) { return o.name() == "Coin"; };
  GameObject* lift = Surface("Lift");
  GameObject* spike = Surface("Spike");
  Dynamic(lift);
  Dynamic(spike);
  Dynamic(Surface("Coin"));
  t.Step();
  const std::vector<GameObject*> live = paint->splats();
  ASSERT_EQ(live.size(), 2u);
  // Being a child of the lift is what carries the paint along; the spike's splash has no parent
  // and so stays where it landed.
  EXPECT_TRUE(live[0]->transform().IsChildOf(&lift->transform()));
  EXPECT_EQ(live[1]->transform().parent(), nullptr);
  // The coin leaves no record either, so a refused splash uses up no value.
  EXPECT_EQ(paint->splatters().size(), 2u);
}

TEST_F(SplatterFixture, FreeValuesAreTheSmallestNobodyHolds) {
  paint->range = 3;
  // Asking does not reserve a value: the first one is still free for A afterwards.
  EXPECT_EQ(paint->SearchForFirstAvaialableStencilValue(), 1);
  Dynamic(Surface("A"));
  Dynamic(Surface("B"));
  EXPECT_EQ(paint->SearchForFirstAvaialableStencilValue(), 3);
  Dynamic(Surface("C"));
  // With 1, 2 and 3 held the answer is 0, which means none is free and is never a value to paint
  // with.
  EXPECT_EQ(paint->SearchForFirstAvaialableStencilValue(), 0);
}

// With all values held, a new moving surface frees one; the splash object
// an older record once showed now belongs to a newer splash and must live.
TEST_F(SplatterFixture, ReleasingAValueSparesTheObjectsNewerSplashesUse) {
  paint->range = 3;
  // Three values but two objects: A, B and C hold 1, 2 and 3, while C already draws with the
  // object A had.
  paint->maxCount = 2;
  Dynamic(Surface("A"));
  Dynamic(Surface("B"));
  Dynamic(Surface("C"));  // takes A's object
  t.Step();
  GameObject* usedByC = paint->splats().back();
  engine::Handle<GameObject> watch = usedByC;
  Dynamic(Surface("D"));  // takes B's object, frees a value
  // Destruction may finish only in a later frame, so the checks wait; a wrongly destroyed object
  // would show by then.
  t.Step(2);
  ASSERT_TRUE(watch.Get());
  EXPECT_FALSE(watch->IsDestroying());
  const std::vector<GameObject*> live = paint->splats();
  EXPECT_EQ(live.size(), 2u);
  for (GameObject* object : live) EXPECT_FALSE(object->IsDestroying());
  // A's record, whose object went to C, gave its value to D.
  EXPECT_EQ(Values(), (std::vector<int>{2, 3, 1}));
  // With A's record gone, the rest moved up: index 0 is B, 1 is C and 2 is D.
  EXPECT_EQ(paint->splatters()[1].splashObject.Get(), usedByC);
}

TEST_F(SplatterFixture, AReleasedMovingSurfaceStopsWritingItsValue) {
  // Here the values run out before the objects. A holds 1 and B holds 2, so C can only be painted
  // once A gives up its 1, which leaves the records as 2, 1.
  paint->range = 2;
  paint->maxCount = 3;
  GameObject* a = Surface("A", Vec3(100, 0, 0));
  Dynamic(a, Vec3(100, 0, 0));  // far from the camera: released first
  Dynamic(Surface("B"));
  Dynamic(Surface("C"));
  t.Step(2);
  EXPECT_EQ(LookOf(a)->stencil().mode, StencilState::Mode::None);
  EXPECT_EQ(Values(), (std::vector<int>{2, 1}));
  // No newer splash uses A's object, so it goes together with the record, unlike in the test
  // before.
  EXPECT_EQ(paint->splats().size(), 2u);
}

TEST_F(SplatterFixture, EnteringTheEditorRemovesEverySplash) {
  auto* state = GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
  Static({});
  Dynamic(Surface("Lift"));
  t.Step();
  state->SetSceneMode(game::SceneMode::Edit);
  t.Step(2);
  EXPECT_TRUE(paint->splats().empty());
  EXPECT_TRUE(paint->splatters().empty());
  // The search includes inactive objects, so a splash that was merely hidden would still be
  // counted.
  EXPECT_EQ(engine::FindObjectsOfType<SplatterObject>(true).size(), 0u);
}

}  // namespace
