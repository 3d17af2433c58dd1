/*
 * These tests check that a decorative wheel or hover stops updating while the camera can't see it
 * and shows the pose the clock gives once it is seen again. Sprites placed at x 40 are out of view
 * and those at x 0 to 2 are in view. A drawn Frame() settles what is visible, then te_ steps the
 * time, so a sprite moved into view needs a further Frame() before its state is read.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/render_fixture.h"
#include "game/items/hover.h"
#include "game/items/wheel_rotating.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Pictures that only move for the eye sleep while no camera sees them, and
// come into view where they would have been had they moved all along.
class UnseenItemsTest : public render_test::RenderFixture {
 protected:
  engine::SpriteRenderer* Picture(Vec2 at) { return AddSprite(SpriteOf(render_test::Fill(10, 10, render_test::kWhite)), at); }
  static float Turn(const engine::Transform& t) { return t.localEulerAngles().z; }
  // Two angles in degrees, however many turns apart.
  static float Apart(float a, float b) {
    // Headings of 350 and 10 differ by 340, and the shorter way round is 360 - 340 = 20.
    float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
  }
};

TEST_F(UnseenItemsTest, AWheelOutOfViewSleepsAndComesIntoViewInStepWithOneInView) {
  auto* seen = Picture({0, 0})->gameObject().AddComponent<game::WheelRotating>();
  auto* unseen = Picture({40, 0})->gameObject().AddComponent<game::WheelRotating>();
  // Equal speeds make the wheel in view the reference for the one asleep.
  seen->speed = unseen->speed = 7;
  Frame();
  te_.StepSeconds(1.5);
  EXPECT_FALSE(seen->isSleeping());
  EXPECT_TRUE(unseen->isSleeping());
  EXPECT_FLOAT_EQ(Turn(unseen->transform()), 0);
  EXPECT_GT(Apart(Turn(seen->transform()), 0), 1);

  unseen->transform().SetPosition({2, 0, 0});
  Frame();
  EXPECT_FALSE(unseen->isSleeping());
  EXPECT_LT(Apart(Turn(unseen->transform()), Turn(seen->transform())), 0.01f);
  te_.StepSeconds(0.5);
  EXPECT_LT(Apart(Turn(unseen->transform()), Turn(seen->transform())), 0.01f);
}

TEST_F(UnseenItemsTest, AWheelThatCarriesAColliderTurnsOutOfViewToo) {
  engine::GameObject& wheel = Picture({40, 0})->gameObject();
  wheel.AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
  auto* turning = wheel.AddComponent<game::WheelRotating>();
  turning->speed = 3;
  te_.StepSeconds(0.5);
  EXPECT_FALSE(turning->isSleeping());
  EXPECT_GT(Apart(Turn(wheel.transform()), 0), 1);
}

TEST_F(UnseenItemsTest, AHoverSleepsOutOfViewAndSwingsByTheClockInView) {
  auto* hover = Picture({40, 1})->gameObject().AddComponent<game::Hover>();
  Frame();
  te_.StepSeconds(0.7);
  EXPECT_TRUE(hover->isSleeping());
  EXPECT_FLOAT_EQ(hover->transform().localPosition().y, 1);

  hover->transform().SetLocalPosition({1, 1, 0});
  Frame();  // seen in this frame's drawing: it swings from the next
  Frame();
  EXPECT_FALSE(hover->isSleeping());
  // The phase still comes from x 40, where the hover started, although it now stands at x 1.
  const float phase = 40 * 0.9f;
  const float expected = 1 + hover->amplitude * std::sin(6.2831853f * engine::Time::time() / hover->period + phase);
  EXPECT_NEAR(hover->transform().localPosition().y, expected, 1e-5f);
}

}  // namespace
