/*
 * Checks which contact callbacks each side receives, in what order and with what normals, while
 * objects collide, overlap, rest, resize, deactivate or get destroyed. ContactLog components on
 * the objects of interest append to one shared list, so a test can compare the whole sequence.
 * Objects without a log take part in the physics but leave no entries. Several tests clear the
 * list midway, to separate the setup contacts from the ones under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_fixture.h"

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;
using physics_test::ContactLog;
using physics_test::PhysicsFixture;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

struct ContactTest : testing::Test, PhysicsFixture {};

struct ApproachCase {
  const char* name;
  Vec2 start;
  float gravityScale;
  Vec2 velocity;
  Vec2 ballNormal;  // as the ball sees it; the box sees the opposite
};

// Combines gtest's parameter support with the same fixture, since ContactTest derives from the
// plain testing::Test and has no GetParam.
class ApproachTest : public testing::TestWithParam<ApproachCase>, public PhysicsFixture {};

TEST_P(ApproachTest, NormalPointsFromTheOtherColliderTowardTheReceiver) {
  const ApproachCase& c = GetParam();
  ContactLog* boxLog = Log(Box("Box", {0, 0}, {2, 2}));
  GameObject* ball = Ball("Ball", c.start, c.gravityScale, c.velocity);
  ContactLog* ballLog = Log(ball);
  // Two seconds are enough for both cases. The side runner, for instance, covers 2.5 units at 6
  // units/s before its centre reaches x -1.5 and it touches the box.
  Steps(100);
  // The order between the two receivers is left open. This check also guarantees that the box
  // recorded a normal, because ContactLog stores one with each CollisionEnter, so reading index 0
  // below stays in range.
  ASSERT_THAT(*calls, UnorderedElementsAre("Box:CollisionEnter(Ball)", "Ball:CollisionEnter(Box)"));
  ASSERT_EQ(ballLog->enterNormals.size(), 1u);
  EXPECT_NEAR(ballLog->enterNormals[0].x, c.ballNormal.x, 0.05);
  EXPECT_NEAR(ballLog->enterNormals[0].y, c.ballNormal.y, 0.05);
  EXPECT_NEAR(boxLog->enterNormals[0].x, -c.ballNormal.x, 0.05);
  EXPECT_NEAR(boxLog->enterNormals[0].y, -c.ballNormal.y, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Physics, ApproachTest,
                         testing::Values(ApproachCase{"LandingOnTop", {0, 3}, 1, {0, 0}, {0, 1}},
                                         ApproachCase{"RunningIntoTheSide", {-4, 0}, 0, {6, 0}, {-1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, RestingBallStaysEveryStepWithoutExit) {
  ContactLog* boxLog = Log(Box("Box", {0, 0}, {4, 1}));
  ContactLog* ballLog = Log(Ball("Ball", {0, 1.2f}));
  Steps(50);
  ASSERT_EQ(ballLog->enterNormals.size(), 1u);
  // The count is taken after the ball has landed, so the next 30 steps must add exactly 30 stays.
  // A ball dropped from this height can fall asleep within that span, and the stays have to keep
  // coming while it sleeps.
  int before = ballLog->collisionStays;
  Steps(30);
  EXPECT_EQ(ballLog->collisionStays - before, 30);
  EXPECT_EQ(boxLog->collisionStays, ballLog->collisionStays);
  EXPECT_EQ(calls->size(), 2u);  // the two enters, no exit
}

TEST_F(ContactTest, TriggerEnterAndExitReachBothSidesOnceInOrder) {
  ContactLog* zoneLog = Log(Box("Zone", {0, 0}, {1, 1}, true));
  ContactLog* ballLog = Log(Ball("Ball", {-3, 0}, 0, {5, 0}));
  Steps(80);
  std::vector<std::string> zone, ball;
  // rfind with position 0 works as a starts-with test, and the conditional picks the vector to
  // append to. Order is then checked per receiver, while the interleaving of the two sides stays
  // open.
  for (const std::string& call : *calls) (call.rfind("Zone:", 0) == 0 ? zone : ball).push_back(call);
  EXPECT_THAT(zone, ElementsAre("Zone:TriggerEnter(Ball)", "Zone:TriggerExit(Ball)"));
  EXPECT_THAT(ball, ElementsAre("Ball:TriggerEnter(Zone)", "Ball:TriggerExit(Zone)"));
  // The ball crosses 2 units at 5 units/s: about 20 steps inside.
  EXPECT_GT(ballLog->triggerStays, 10);
  EXPECT_EQ(zoneLog->triggerStays, ballLog->triggerStays);
  // A trigger does not stop the ball.
  EXPECT_NEAR(t.Find("Ball")->GetComponent<Rigidbody2D>()->velocity().x, 5, 1e-3);
}

TEST_F(ContactTest, ChildColliderMovesWithTheParentBodyWhoseObjectHearsTheContact) {
  Box("Ground", {0, 0}, {6, 1});
  GameObject* blob = GameObject::Create("Blob");
  blob->transform().SetPosition({0, 3, 0});
  // The body sits on the parent and the collider on the child. The log is on the parent only, so
  // an entry proves that the contact was routed to the body's object.
  blob->AddComponent<Rigidbody2D>();
  GameObject* shape = GameObject::Create("Shape", &blob->transform());
  shape->transform().SetLocalPosition({0, -0.5f, 0});
  shape->AddComponent<engine::CircleCollider2D>();
  Log(blob);
  Steps(100);
  EXPECT_THAT(*calls, ElementsAre("Blob:CollisionEnter(Ground)"));
  // The circle (radius 0.5, 0.5 below the body) rests on the ground's top at 0.5.
  EXPECT_NEAR(blob->transform().position().y, 1.5f, 0.05f);
  EXPECT_EQ(shape->GetComponent<engine::CircleCollider2D>()->attachedRigidbody(), blob->GetComponent<Rigidbody2D>());
}

TEST_F(ContactTest, DestroyedObjectsEndTheirContactsWithoutACrash) {
  GameObject* ground = Box("Ground", {0, 0}, {4, 1});
  Log(ground);
  // The zone spans y 0 to 3 and the ball rests near y 1, so the ball is still inside it after the
  // few steps it falls once the ground is gone.
  GameObject* zone = Box("Zone", {0, 1.5f}, {3, 3}, true);
  ContactLog* zoneLog = Log(zone);
  GameObject* ball = Ball("Ball", {0, 1.2f});
  ContactLog* ballLog = Log(ball);
  Steps(30);
  ASSERT_EQ(ballLog->enterNormals.size(), 1u);
  calls->clear();

  // The ground goes: the ball hears the exit (with the ground still readable) and falls.
  engine::Destroy(ground);
  Steps(1);
  // The ground has a log too, yet its exit is absent: an object being destroyed does not hear the
  // end of its own contacts.
  EXPECT_THAT(*calls, ElementsAre("Ball:CollisionExit(Ground)"));
  EXPECT_THAT(ballLog->exitColliders, ElementsAre("Ground"));
  float y = ball->transform().position().y;
  Steps(5);
  EXPECT_LT(ball->transform().position().y, y - 0.01f);

  // The ball goes while inside the zone: only the zone hears it.
  calls->clear();
  engine::Destroy(ball);
  Steps(1);
  EXPECT_THAT(*calls, ElementsAre("Zone:TriggerExit(Ball)"));
  EXPECT_THAT(zoneLog->exitColliders, ElementsAre("Ball"));
  // A contact left over from the destroyed ball would go on adding stays here.
  int stays = zoneLog->triggerStays;
  Steps(10);
  EXPECT_EQ(zoneLog->triggerStays, stays);
  EXPECT_EQ(calls->size(), 1u);
}

TEST_F(ContactTest, DestroyingTheOtherSideInsideACallbackIsSafe) {
  Box("Ground", {0, 0}, {4, 1});
  GameObject* ball = Ball("Ball", {0, 2});
  struct Killer : engine::Behaviour {
    // The destruction is requested while the enter is still being delivered. The log on the same
    // object must still be able to read the ball's name, both for this enter and for the exit that
    // follows.
    void OnCollisionEnter2D(const engine::Collision2D& c) override { engine::Destroy(&c.gameObject()); }
  };
  t.Find("Ground")->AddComponent<Killer>();
  Log(t.Find("Ground"));
  Steps(60);
  EXPECT_EQ(t.Find("Ball"), nullptr);
  EXPECT_THAT(*calls, ElementsAre("Ground:CollisionEnter(Ball)", "Ground:CollisionExit(Ball)"));
  (void)ball;
}

TEST_F(ContactTest, AnExitNeverReachesASideThatMissedTheEnter) {
  // The box switches the ball's collider off on first touch: whichever side
  // hears the enter first, nobody hears an exit without its enter.
  GameObject* box = Box("Box", {0, 0}, {4, 1});
  struct Switcher : engine::Behaviour {
    // Here c.collider is the other side's collider, so the contact is ended from within its own
    // enter callback. The box's log must still show the enter ahead of the exit.
    void OnCollisionEnter2D(const engine::Collision2D& c) override { c.collider->SetEnabled(false); }
  };
  box->AddComponent<Switcher>();
  Log(box);
  Log(Ball("Ball", {0, 2}));
  Steps(60);
  std::vector<std::string> boxCalls, ballCalls;
  for (const std::string& call : *calls) (call.rfind("Box:", 0) == 0 ? boxCalls : ballCalls).push_back(call);
  EXPECT_THAT(boxCalls, ElementsAre("Box:CollisionEnter(Ball)", "Box:CollisionExit(Ball)"));
  // Both outcomes are valid for the ball: it was told of the enter and then of the exit, or the
  // contact ended before its turn and it hears nothing. A lone exit fails.
  EXPECT_THAT(ballCalls, testing::AnyOf(ElementsAre(),
                                        ElementsAre("Ball:CollisionEnter(Box)", "Ball:CollisionExit(Box)")));
}

TEST_F(ContactTest, DeactivationTakesTheBodyOutAndReactivationPutsItBack) {
  Box("Ground", {0, 0}, {4, 1});
  GameObject* ball = Ball("Ball", {0, 1.2f});
  Log(ball);
  Steps(30);
  Vec2 rest(ball->transform().position());
  ball->SetActive(false);
  EXPECT_THAT(*calls, ElementsAre("Ball:CollisionEnter(Ground)"));  // the inactive side hears nothing
  // The query runs without a step in between, so deactivation has to remove the shape immediately;
  // reactivation is held to the same rule below.
  EXPECT_EQ(engine::Physics2D::OverlapPoint(rest), nullptr);
  Steps(10);
  EXPECT_EQ(Vec2(ball->transform().position()), rest);
  ball->SetActive(true);
  EXPECT_NE(engine::Physics2D::OverlapPoint(rest), nullptr);
  Steps(10);
  // The second enter follows the first with no exit between them, because the ball was inactive
  // when the first contact ended.
  EXPECT_THAT(*calls, ElementsAre("Ball:CollisionEnter(Ground)", "Ball:CollisionEnter(Ground)"));
  EXPECT_NEAR(ball->transform().position().y, rest.y, 0.02f);
}

TEST_F(ContactTest, ResizingABoxAtRunTimeChangesItsContacts) {
  GameObject* zone = Box("Zone", {0, 0}, {1, 1}, true);
  Log(Ball("Ball", {3, 0}, 0));
  GameObject* ground = Box("Ground", {0, -5}, {2, 1});
  Log(Ball("Rester", {0, -4.3f}));
  // The sleep matters: a sleeping body does not look for new contacts by itself, so the resizes
  // below have to bring them about.
  Steps(60);  // both balls come to rest, and sleep
  ASSERT_THAT(*calls, ElementsAre("Rester:CollisionEnter(Ground)"));
  calls->clear();

  auto* zoneBox = zone->GetComponent<engine::BoxCollider2D>();
  // At width 8 the zone spans x -4 to 4 and covers the ball at x 3. Back at width 1 it ends at
  // 0.5, clear of the ball's left side at 2.5.
  zoneBox->SetSize({8, 1});  // now reaches the ball
  Steps(2);
  EXPECT_THAT(*calls, ElementsAre("Ball:TriggerEnter(Zone)"));
  zoneBox->SetSize({1, 1});
  Steps(2);
  EXPECT_THAT(*calls, ElementsAre("Ball:TriggerEnter(Zone)", "Ball:TriggerExit(Zone)"));

  // A resting contact that survives the resize stays a contact; one that
  // does not ends, and the ball falls.
  calls->clear();
  auto* groundBox = ground->GetComponent<engine::BoxCollider2D>();
  groundBox->SetSize({6, 1});
  Steps(5);
  EXPECT_TRUE(calls->empty());
  float rest = t.Find("Rester")->transform().position().y;
  // The offset moves the box to x 7 to 13 while its object stays put, which leaves nothing under
  // the ball at x 0.
  groundBox->SetOffset({10, 0});
  Steps(10);
  EXPECT_THAT(*calls, ElementsAre("Rester:CollisionExit(Ground)"));
  EXPECT_LT(t.Find("Rester")->transform().position().y, rest - 0.1f);
}

TEST_F(ContactTest, NoStepRunsWhileTheTimeScaleIsZero) {
  GameObject* ball = Ball("Ball", {0, 5}, 1, {1, 0});
  engine::Time::SetTimeScale(0);
  Steps(20);
  // Exact comparison is intended: with no step run, neither gravity nor the starting velocity may
  // change anything.
  EXPECT_EQ(Vec2(ball->transform().position()), Vec2(0, 5));
  EXPECT_EQ(ball->GetComponent<Rigidbody2D>()->velocity(), Vec2(1, 0));
  engine::Time::SetTimeScale(1);
  Steps(5);
  EXPECT_LT(ball->transform().position().y, 5.0f);
  EXPECT_GT(ball->transform().position().x, 0.0f);
}

TEST_F(ContactTest, TransformMovedByCodeCarriesTheBodyAndAKinematicBodyHoldsStill) {
  GameObject* ball = Ball("Ball", {0, 0});
  auto* body = ball->GetComponent<Rigidbody2D>();
  body->SetIsKinematic(true);
  Steps(10);
  EXPECT_EQ(Vec2(ball->transform().position()), Vec2(0, 0));  // kinematic: gravity does not move it
  ball->transform().SetPosition({7, 3, 0});
  // No step runs between the move and the query, so the query itself has to see the new transform.
  EXPECT_EQ(engine::Physics2D::OverlapPoint({7, 3}), ball->GetComponent<engine::Collider2D>());
  body->SetIsKinematic(false);
  Steps(1);
  EXPECT_NEAR(ball->transform().position().x, 7, 1e-4);
  EXPECT_LT(ball->transform().position().y, 3.0f);
}

}  // namespace
