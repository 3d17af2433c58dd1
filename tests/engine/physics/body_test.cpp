/*
 * Checks how bodies and colliders react when code changes them while the world runs: switched off
 * and on, turned into triggers, pushed, frozen, or given a body late. Tests build objects with
 * PhysicsFixture, advance time with Steps at 0.02 s a step, then read positions, queries or the
 * shared call list. The expected numbers follow from that step length and from the ball's radius
 * of 0.5.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/physics2d.h"
#include "engine/physics/physics_fixture.h"

using engine::ForceMode2D;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;
using physics_test::PhysicsFixture;
using testing::ElementsAre;

namespace {

struct BodyTest : testing::Test, PhysicsFixture {};

TEST_F(BodyTest, DisablingAColliderEndsItsContactsAtOnceAndEnablingStartsThemAgain) {
  GameObject* zone = Box("Trap", {0, 0}, {2, 2}, true);
  Log(zone);
  GameObject* ball = Ball("Ball", {0, 0}, 0);
  auto* ballLog = Log(ball);
  Steps(2);
  ASSERT_THAT(*calls, ElementsAre("Trap:TriggerEnter(Ball)", "Ball:TriggerEnter(Trap)"));
  calls->clear();

  // The exits are checked before another step runs, so SetEnabled(false) has to deliver them
  // itself rather than leave them to the next step.
  auto* trap = zone->GetComponent<engine::Collider2D>();
  trap->SetEnabled(false);
  EXPECT_THAT(*calls, ElementsAre("Trap:TriggerExit(Ball)", "Ball:TriggerExit(Trap)"));
  int stays = ballLog->triggerStays;
  Steps(5);
  EXPECT_EQ(ballLog->triggerStays, stays);
  // At y 0.8 the ray passes above the ball (radius 0.5) but would cross the zone, which reaches up
  // to y 1, so a miss shows that the disabled shape has left the queries too.
  EXPECT_FALSE(engine::Physics2D::Raycast({-5, 0.8f}, {1, 0}));

  trap->SetEnabled(true);
  Steps(1);
  EXPECT_THAT(*calls, ElementsAre("Trap:TriggerExit(Ball)", "Ball:TriggerExit(Trap)", "Trap:TriggerEnter(Ball)",
                                  "Ball:TriggerEnter(Trap)"));
}

// The ball comes to rest with its centre near y 1, on the glass top at 0.5. After the switch the
// same pair must end as a collision before it starts as a trigger, and the trigger ends once the
// centre drops below -1.
TEST_F(BodyTest, SolidTurnedTriggerLetsTheRestingBallFallThrough) {
  GameObject* glass = Box("Glass", {0, 0}, {4, 1});
  GameObject* ball = Ball("Ball", {0, 1.2f});
  Log(ball);
  Steps(30);
  ASSERT_THAT(*calls, ElementsAre("Ball:CollisionEnter(Glass)"));
  glass->GetComponent<engine::Collider2D>()->SetIsTrigger(true);
  Steps(45);
  EXPECT_THAT(*calls, ElementsAre("Ball:CollisionEnter(Glass)", "Ball:CollisionExit(Glass)",
                                  "Ball:TriggerEnter(Glass)", "Ball:TriggerExit(Glass)"));
  EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST_F(BodyTest, MovePositionArrivesInOneStepAndKeepsTheVelocity) {
  GameObject* ball = Ball("Mover", {0, 0});
  auto* body = ball->GetComponent<Rigidbody2D>();
  body->SetIsKinematic(true);
  // This velocity alone would add 0.02 to y in one step. The y check allows 1e-4, so MovePosition
  // has to replace that motion for the step and still leave the velocity as it was.
  body->SetVelocity({0, 1});
  for (Vec2 target : {Vec2(0.5f, 0), Vec2(30, 0)}) {  // a short sweep, and a jump beyond one step's reach
    body->MovePosition(target);
    Steps(1);
    EXPECT_NEAR(ball->transform().position().x, target.x, 1e-4);
    EXPECT_NEAR(ball->transform().position().y, target.y, 1e-4);
    EXPECT_EQ(body->velocity(), Vec2(0, 1));
  }
}

TEST_F(BodyTest, ImpulseAndForceScaleWithMass) {
  struct Case {
    float mass;
    ForceMode2D mode;
    Vec2 push;
    Vec2 velocity;  // after one step
  };
  // An impulse changes velocity by push / mass, so 4 / 2 gives 2. A force also scales with the
  // step time: 100 / 2 * 0.02 gives 1.
  for (const Case& c : {Case{1, ForceMode2D::Impulse, {4, 0}, {4, 0}}, Case{2, ForceMode2D::Impulse, {4, 0}, {2, 0}},
                        Case{2, ForceMode2D::Force, {100, 0}, {1, 0}}}) {
    GameObject* ball = Ball("Ball", {0, 0}, 0);
    auto* body = ball->GetComponent<Rigidbody2D>();
    body->SetMass(c.mass);
    body->AddForce(c.push, c.mode);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, c.velocity.x, 1e-4) << "mass " << c.mass;
    engine::Destroy(ball);
    // The step lets the destruction finish before the next case puts its ball on the same spot.
    Steps(1);
  }
}

TEST_F(BodyTest, GravityScaleAndFrozenRotation) {
  engine::Physics2D::SetGravity({0, -10});
  GameObject* up = Ball("Up", {0, 0}, -0.5f);
  GameObject* spinner = Ball("Spinner", {5, 0}, 0);
  auto* spin = spinner->GetComponent<Rigidbody2D>();
  spin->SetAngularVelocity(90);
  Steps(50);  // one second
  // Gravity -10 at scale -0.5 accelerates the ball upward at 5, so one second gives 0.5 * 5 * 1 =
  // 2.5. Stepwise integration lands slightly off that, hence the wide tolerance.
  EXPECT_NEAR(up->transform().position().y, 2.5f, 0.1f);  // falls up at half gravity
  EXPECT_NEAR(spin->rotation(), 90, 0.5f);
  EXPECT_NEAR(spinner->transform().eulerAngles().z, 90, 0.5f);
  spin->SetFreezeRotation(true);
  spin->SetAngularVelocity(90);
  // Unfrozen, ten steps at 90 degrees per second would add 18 degrees, far outside the tolerance.
  Steps(10);
  EXPECT_NEAR(spin->rotation(), 90, 0.5f);
}

TEST_F(BodyTest, SimulatedOffLeavesTheWorldAndComesBack) {
  GameObject* ball = Ball("Ball", {0, 0}, 1);
  auto* body = ball->GetComponent<Rigidbody2D>();
  body->SetSimulated(false);
  Steps(10);
  EXPECT_EQ(Vec2(ball->transform().position()), Vec2(0, 0));
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), nullptr);
  body->SetSimulated(true);
  Steps(10);
  EXPECT_LT(ball->transform().position().y, 0.0f);
}

TEST_F(BodyTest, CollidersJoinABodyAddedLaterAndTurnStaticWhenItGoes) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", &root->transform());
  child->transform().SetLocalPosition({2, 0, 0});
  auto* shape = child->AddComponent<engine::CircleCollider2D>();
  EXPECT_EQ(shape->attachedRigidbody(), nullptr);

  auto* body = root->AddComponent<Rigidbody2D>();
  // Without gravity the circle stays on y 0, where the point queries below look for it.
  body->SetGravityScale(0);
  EXPECT_EQ(shape->attachedRigidbody(), body);
  body->SetVelocity({1, 0});
  Steps(50);
  // One second at 1 unit/s: the circle went from x 2 to x 3 with its body.
  EXPECT_EQ(engine::Physics2D::OverlapPoint({2, 0}), nullptr);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({3, 0}), shape);

  engine::Destroy(body);
  Steps(1);
  EXPECT_EQ(shape->attachedRigidbody(), nullptr);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({3, 0}), shape);
  Steps(10);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({3, 0}), shape);  // static now: it stays
}

}  // namespace
