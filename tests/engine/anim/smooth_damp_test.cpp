/*
 * Checks a damped-spring smoothing function by driving it step by step and comparing positions and
 * speeds with hand-derived bounds. The caller owns the velocity: it is passed by reference, and
 * the tests hand the same variable back on the next step so motion carries over. Single-step tests
 * pin exact values, while loops check properties that must hold along a whole path.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/anim/smooth_damp.h"
#include "engine/core/time.h"
#include "support/test_engine.h"

using engine::SmoothDamp;
using engine::Vec2;
using engine::Vec3;

namespace {

// An infinite speed limit switches the cap off, leaving the pure spring.
constexpr float kNoCap = std::numeric_limits<float>::infinity();

TEST(SmoothDamp, OneStepMatchesTheSpringFormula) {
  // omega = 2, x = 0.2, decay = 1 / (1 + x + 0.48x^2 + 0.235x^3).
  float velocity = 0;
  float out = SmoothDamp(0.0f, 1.0f, velocity, 1, kNoCap, 0.1f);
  // With x = 0.2 the polynomial is 1 + 0.2 + 0.0192 + 0.00188 = 1.22108. The position then lands
  // near 0.0173 and the velocity near 0.328.
  float decay = 1 / 1.22108f;
  EXPECT_NEAR(out, 1 - 1.2f * decay, 1e-6f);
  EXPECT_NEAR(velocity, 0.4f * decay, 1e-6f);
}

struct ConvergeCase {
  float smoothTime, deltaTime;
};

class SmoothDampConverges : public testing::TestWithParam<ConvergeCase> {};

TEST_P(SmoothDampConverges, ApproachesWithoutOvershoot) {
  auto [smoothTime, dt] = GetParam();
  float x = 0, velocity = 0;
  for (int i = 0; i < 2000; ++i) {
    float next = SmoothDamp(x, 10.0f, velocity, smoothTime, kNoCap, dt);
    ASSERT_GE(next, x) << "step " << i;
    ASSERT_LE(next, 10.0f) << "step " << i;
    x = next;
  }
  EXPECT_NEAR(x, 10, 1e-3f);
  // Arrives in about the smoothing time: most of the way after 4 of them.
  float y = 0, v = 0;
  // The i < 1 test forces one step when smoothTime is 0, where the time condition is false from
  // the start. With 0.005 and 1/60 it takes two steps.
  for (int i = 0; i < 1 || static_cast<float>(i) * dt < 4 * smoothTime; ++i) {
    y = SmoothDamp(y, 10.0f, v, smoothTime, kNoCap, dt);
  }
  EXPECT_GT(y, 9.0f);
}

INSTANTIATE_TEST_SUITE_P(Steps, SmoothDampConverges,
                         testing::Values(ConvergeCase{0.3f, 1.0f / 60}, ConvergeCase{0.005f, 1.0f / 60},
                                         ConvergeCase{1.0f, 0.02f}, ConvergeCase{0.1f, 0.5f},
                                         ConvergeCase{0, 1.0f / 60}));

TEST(SmoothDamp, ArrivingWithSpeedStopsOnTheTarget) {
  float velocity = 50;  // rushing toward the target
  float out = SmoothDamp(9.9f, 10.0f, velocity, 0.3f, kNoCap, 0.1f);
  EXPECT_FLOAT_EQ(out, 10);
  EXPECT_FLOAT_EQ(velocity, 0);
}

TEST(SmoothDamp, SpeedNeverExceedsTheCap) {
  float x = 0, velocity = 0, fastest = 0;
  const float dt = 0.02f, maxSpeed = 5;
  for (int i = 0; i < 500; ++i) {
    float next = SmoothDamp(x, 100.0f, velocity, 0.1f, maxSpeed, dt);
    // Speed is measured from the distance moved, so the check does not rely on the velocity the
    // function reports.
    fastest = std::max(fastest, (next - x) / dt);
    x = next;
  }
  EXPECT_LE(fastest, maxSpeed * 1.001f);
  EXPECT_GT(fastest, maxSpeed * 0.85f);  // the capped spring runs close below the cap
}

TEST(SmoothDamp, VectorsMoveAlongTheLineAndCapTheirLength) {
  Vec2 p(0), velocity(0);
  const float dt = 0.02f, maxSpeed = 5;
  for (int i = 0; i < 100; ++i) {
    Vec2 next = SmoothDamp(p, Vec2(30, 40), velocity, 0.1f, maxSpeed, dt);
    // The limit is 5 * 0.02 = 0.1 units a step on the vector's length; capping the axes separately
    // could allow about 0.141.
    ASSERT_LE(glm::length(next - p), maxSpeed * dt * 1.001f);
    ASSERT_NEAR(next.y * 3, next.x * 4, 1e-3f);  // stays on the line to (30, 40)
    p = next;
  }
  Vec3 q(1, 2, 3), v3(0);
  for (int i = 0; i < 600; ++i) q = SmoothDamp(q, Vec3(-1, 0, 5), v3, 0.2f, kNoCap, 1.0f / 60);
  EXPECT_NEAR(glm::length(q - Vec3(-1, 0, 5)), 0, 1e-3f);
}

TEST(SmoothDamp, NoTimeMeansNoMove) {
  float velocity = 3;
  EXPECT_FLOAT_EQ(SmoothDamp(2.0f, 10.0f, velocity, 0.3f, kNoCap, 0), 2);
  EXPECT_FLOAT_EQ(velocity, 3);
  Vec3 v(0);
  EXPECT_EQ(SmoothDamp(Vec3(1), Vec3(1), v, 0.3f, kNoCap, 0.1f), Vec3(1));
  EXPECT_EQ(v, Vec3(0));
}

TEST(SmoothDamp, FrameTimeFormUsesTheGameClock) {
  testing_support::TestEngine t;
  t.Step(1, 0.1);
  float v1 = 0, v2 = 0;
  EXPECT_FLOAT_EQ(SmoothDamp(0.0f, 1.0f, v1, 1), SmoothDamp(0.0f, 1.0f, v2, 1, kNoCap, engine::Time::deltaTime()));
  engine::Time::SetTimeScale(0);
  t.Step(1, 0.1);
  // v1 still holds speed from the first call, so staying at 0.5 shows that a zero frame time stops
  // even a moving value.
  EXPECT_FLOAT_EQ(SmoothDamp(0.5f, 1.0f, v1, 1), 0.5f);
}

}  // namespace
