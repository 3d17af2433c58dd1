// The physics system follows only the transforms and shapes that changed;
// each case here changes one the way a script would, with the ball asleep.

#include <functional>
#include <limits>
#include <ostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/physics2d.h"
#include "engine/physics/physics_fixture.h"

using engine::BoxCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Rigidbody2D;
using engine::Vec2;
using engine::Vec3;
using physics_test::PhysicsFixture;
using testing::ElementsAre;

namespace {

// A ledge (x -2..2, top at 0.5) under a plain holder, and a ball asleep on
// its right end.
struct RestingBall : PhysicsFixture {
  // Members are initialised in this order, after the engine in the base: the ledge needs the
  // holder, and the box and body need their objects. Reordering them would use pointers that are
  // not set yet.
  GameObject* holder = GameObject::Create("Holder");
  GameObject* ledge = GameObject::Create("Ledge", &holder->transform());
  BoxCollider2D* box = ledge->AddComponent<BoxCollider2D>();
  GameObject* ball = Ball("Ball", {1.5f, 1.2f});
  Rigidbody2D* body = ball->GetComponent<Rigidbody2D>();

  RestingBall() {
    box->SetSize({4, 1});
    // Long enough for the ball to drop 0.2 onto the ledge and then lie still until it falls
    // asleep, which the tests assert before they rely on it.
    Steps(60);
  }
};

struct LedgeCase {
  const char* name;
  // Receives the whole fixture, so that a case can change the ledge, its parent or its collider.
  std::function<void(RestingBall&)> change;
  Vec2 ledgeNowAt;  // a point inside the ledge afterwards
};

// gtest finds this by argument-dependent lookup and prints the case name as the parameter's value.
void PrintTo(const LedgeCase& c, std::ostream* out) { *out << c.name; }

class LedgeChangeTest : public testing::TestWithParam<LedgeCase>, public RestingBall {};

TEST_P(LedgeChangeTest, TheLedgeIsWhereItNowIsAndTheBallFalls) {
  // An awake ball could notice the missing ledge by itself. Only a sleeping one shows that the
  // change to the ledge wakes it.
  ASSERT_FALSE(body->IsAwake());
  ASSERT_NEAR(ball->transform().position().y, 1, 0.02f);
  GetParam().change(*this);
  // Queried before a step runs, so the new place must count at once. The second point, (1.5, 0),
  // was inside the old ledge and below the ball, so it must now be empty.
  EXPECT_EQ(Physics2D::OverlapPoint(GetParam().ledgeNowAt), box);
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr);
  Steps(30);
  EXPECT_LT(ball->transform().position().y, 0);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Physics, LedgeChangeTest,
    testing::Values(
        LedgeCase{"MovedByScript", [](RestingBall& s) { s.ledge->transform().SetPosition({10, 0, 0}); }, {10, 0}},
        LedgeCase{"ParentMoved", [](RestingBall& s) { s.holder->transform().SetPosition({10, 0, 0}); }, {10, 0}},
        LedgeCase{"Reparented",
                  [](RestingBall& s) {
                    GameObject* other = GameObject::Create("Other");
                    other->transform().SetPosition({10, 0, 0});
                    // Passing false keeps the local position, so the ledge jumps along with its
                    // new parent to x 10.
                    s.ledge->transform().SetParent(&other->transform(), false);
                  },
                  {10, 0}},
        LedgeCase{"MovedWhileDisabled",
                  [](RestingBall& s) {
                    s.box->SetEnabled(false);
                    // The move happens while the collider is switched off, so enabling it has to
                    // use the current transform and not the one from before.
                    s.ledge->transform().SetPosition({10, 0, 0});
                    s.box->SetEnabled(true);
                  },
                  {10, 0}},
        LedgeCase{"ParentMovedWhileInactive",
                  [](RestingBall& s) {
                    s.holder->SetActive(false);
                    // The same idea one level up: the change is made on an inactive parent, and
                    // the ledge must pick it up when the parent becomes active again.
                    s.holder->transform().SetPosition({10, 0, 0});
                    s.holder->SetActive(true);
                  },
                  {10, 0}},
        LedgeCase{"Shrunk", [](RestingBall& s) { s.box->SetSize({1, 1}); }, {0, 0}},
        LedgeCase{"Offset", [](RestingBall& s) { s.box->SetOffset({10, 0}); }, {10, 0}},
        LedgeCase{"NotFiniteForAWhile",
                  [](RestingBall& s) {
                    s.ledge->transform().SetPosition({kNaN, 0, 0});
                    Physics2D::SyncTransforms();
                    s.box->SetEnabled(false);
                    s.box->SetEnabled(true);  // built while not finite: no shape
                    // With no shape left to move, a return to finite values has to build one.
                    s.ledge->transform().SetPosition({10, 0, 0});
                  },
                  {10, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SyncTest : testing::Test, RestingBall {};

TEST_F(SyncTest, ASleepingBodyFollowsItsTransformAndItsParents) {
  ASSERT_FALSE(body->IsAwake());
  // Asleep, the transform shows exactly where Box2D left the body.
  EXPECT_EQ(Vec2(ball->transform().position()), body->position());

  auto* shape = ball->GetComponent<Collider2D>();
  ball->transform().SetPosition({1.5f, 5, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 5}), shape);
  Steps(1);
  EXPECT_TRUE(body->IsAwake());
  EXPECT_LT(ball->transform().position().y, 5);
  // One step of falling is only a few thousandths of a unit, so a larger drop would mean that the
  // body did not start from its new place at rest.
  EXPECT_GT(ball->transform().position().y, 4.9f);

  // Enough time to fall 4 units back to the ledge and go to sleep again.
  Steps(100);
  ASSERT_FALSE(body->IsAwake());
  GameObject* carrier = GameObject::Create("Carrier");
  ball->transform().SetParent(&carrier->transform());
  // Only the parent moves here. The ball was at x 1.5 under a carrier at the origin, so it must
  // now be found at 21.5.
  carrier->transform().SetPosition({20, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({21.5f, 1}), shape);
  Steps(30);
  EXPECT_LT(ball->transform().position().y, 0);  // nothing to rest on out there
  EXPECT_NEAR(ball->transform().position().x, 21.5f, 1e-3);
}

TEST_F(SyncTest, ATriggerMovedOntoASleepingBallEntersIt) {
  Log(ball);
  GameObject* zone = Box("Zone", {10, 0}, {1, 1}, true);
  Steps(2);
  // Shows that creating a zone far away leaves the ball asleep, so the later enter comes from the
  // move alone.
  ASSERT_FALSE(body->IsAwake());
  calls->clear();
  // Box2D does not update contacts between a static and a sleeping body, so moving the zone has to
  // get this pair examined.
  zone->transform().SetPosition({1.5f, 1, 0});
  Steps(2);
  EXPECT_THAT(*calls, ElementsAre("Ball:TriggerEnter(Zone)"));
}

}  // namespace
