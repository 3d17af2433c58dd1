/*
 * Checks what raycasts and overlap queries report: which colliders, in what order, and at what
 * distance, point and normal. Scenes are placed so that a wrong shape, rotation, layer or stale
 * position changes the result. Many queries run without a step before them, so they must see new
 * and moved colliders by themselves. The two Names overloads turn results into object names and
 * keep their order, which lets ray tests check sorting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/edge_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/polygon_collider2d.h"

using engine::Collider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::QueryTriggers;
using engine::RaycastHit2D;
using engine::Vec2;
using physics_test::PhysicsFixture;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

struct QueryTest : testing::Test, PhysicsFixture {
  std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.collider->gameObject().name());
    return out;
  }
  std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> out;
    for (Collider2D* c : colliders) out.push_back(c->gameObject().name());
    return out;
  }
};

TEST_F(QueryTest, RaycastAllIsSortedByDistanceAndCanSkipTriggers) {
  // Made out of order, so that creation order cannot pass for distance order.
  Box("Far", {8, 0}, {1, 1});
  Box("Near", {5, 0}, {1, 1});
  Box("Zone", {2, 0}, {1, 1}, true);
  Box("Behind", {-4, 0}, {1, 1});

  // The direction has length 2, yet the distance to the near box must be 4.5 (centre 5 less half
  // its width), so distances are in world units and not multiples of the direction.
  auto hits = Physics2D::RaycastAll({0, 0}, {2, 0});
  ASSERT_THAT(Names(hits), ElementsAre("Zone", "Near", "Far"));
  EXPECT_NEAR(hits[1].distance, 4.5f, 1e-3);
  EXPECT_NEAR(hits[1].point.x, 4.5f, 1e-3);
  EXPECT_NEAR(hits[1].normal.x, -1, 1e-4);
  EXPECT_THAT(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 100, Physics2D::AllLayers, QueryTriggers::Ignore)),
              ElementsAre("Near", "Far"));
  // With a reach of 5 the near box at 4.5 is hit, and the far one at 7.5 is out of range.
  EXPECT_THAT(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 5)), ElementsAre("Zone", "Near"));
  RaycastHit2D capped = Physics2D::Raycast({0, 0}, {1, 0}, 10);
  // The fraction is relative to the maximum distance: the zone's side at 1.5 on a ray of 10 gives
  // 0.15.
  EXPECT_NEAR(capped.fraction, 0.15f, 1e-4);

  // This changes the default for queries that don't say how to treat triggers. An explicit
  // QueryTriggers::Hit still overrides it, as the third query shows.
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->gameObject().name(), "Near");
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, Physics2D::AllLayers, QueryTriggers::Hit)
                .collider->gameObject().name(),
            "Zone");
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
}

TEST_F(QueryTest, RayStartingInsideAColliderMeetsItAtDistanceZero) {
  Box("Home", {0, 0}, {2, 2});
  Box("Wall", {5, 0}, {1, 1});
  auto hits = Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_THAT(Names(hits), ElementsAre("Home", "Wall"));
  EXPECT_EQ(hits[0].distance, 0);
  // No surface is crossed at the start point, so the normal is the reverse of the ray's direction.
  EXPECT_EQ(hits[0].normal, Vec2(-1, 0));
}

TEST_F(QueryTest, LayerMasksSelectWhatQueriesSee) {
  GameObject* a = Box("A", {3, 0}, {1, 1});
  a->SetLayer(8);
  GameObject* b = Box("B", {6, 0}, {1, 1});
  b->SetLayer(20);  // beyond Box2D's 16 filter bits: still exact for queries
  Box("C", {9, 0}, {1, 1});
  struct Case {
    int mask;
    std::vector<std::string> hits;
  };
  // The inverted mask leaves out only A's layer, C is found through layer 0 because its layer is
  // never set, and a zero mask matches nothing.
  for (const Case& c : {Case{1 << 8, {"A"}}, Case{1 << 20, {"B"}}, Case{~(1 << 8), {"B", "C"}},
                        Case{1 << 0, {"C"}}, Case{0, {}}}) {
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 100, c.mask)), c.hits) << "mask " << c.mask;
    // This box spans x 1 to 11 and covers all three objects, so only the mask decides what is
    // found.
    EXPECT_THAT(Names(Physics2D::OverlapBoxAll({6, 0}, {10, 2}, 0, c.mask)), testing::UnorderedElementsAreArray(c.hits))
        << "mask " << c.mask;
  }
}

TEST_F(QueryTest, OverlapQueriesFindWhatTheyTouch) {
  Box("Left", {-2, 0}, {1, 1});
  Box("Right", {2, 0}, {1, 1});
  GameObject* turned = Box("Turned", {0, 4}, {4, 0.2f});
  turned->transform().SetEulerAngles({0, 0, 90});  // now a tall thin bar
  Ball("Ball", {0, -3}, 0);

  // The inner sides of the two boxes are 1.5 from the origin, so a radius of 1.6 reaches them and
  // 1.4 does not.
  EXPECT_THAT(Names(Physics2D::OverlapCircleAll({0, 0}, 1.6f)), UnorderedElementsAre("Left", "Right"));
  EXPECT_THAT(Names(Physics2D::OverlapCircleAll({0, 0}, 1.4f)), ElementsAre());
  EXPECT_THAT(Names(Physics2D::OverlapCircleAll({0, -2.4f}, 0.2f)), ElementsAre("Ball"));
  EXPECT_THAT(Names(Physics2D::OverlapBoxAll({0, 4}, {0.5f, 3.8f})), ElementsAre("Turned"));
  // The turned bar is only 0.2 wide around x 0. Without the rotation it would span x -2 to 2 at
  // this height and be hit, so an empty result proves that the angle is used.
  EXPECT_THAT(Names(Physics2D::OverlapBoxAll({1, 4}, {0.5f, 3.8f})), ElementsAre());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 5.9f}), turned->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({1, 4}), nullptr);

  engine::Bounds bounds = turned->GetComponent<Collider2D>()->bounds();
  EXPECT_NEAR(bounds.center.y, 4, 1e-4);
  // Extents are half sizes: the bar measures 0.2 by 4 after the turn.
  EXPECT_NEAR(bounds.extents.x, 0.1f, 1e-4);
  EXPECT_NEAR(bounds.extents.y, 2, 1e-4);
}

TEST_F(QueryTest, StaticColliderMovedByCodeIsFoundWhereItNowIs) {
  GameObject* box = Box("Box", {3, 0}, {1, 1});
  ASSERT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}));
  box->transform().SetPosition({3, 10, 0});
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
  EXPECT_TRUE(Physics2D::Raycast({0, 10}, {1, 0}));
  box->transform().SetLocalScale({4, 1, 1});  // now 4 wide: its left side at x = 1
  // Scaling by 4 puts the left side at 3 - 2 = 1, so a change of scale has to rebuild the shape
  // just as a move has to relocate it.
  EXPECT_NEAR(Physics2D::Raycast({0, 10}, {1, 0}).distance, 1, 1e-3);
}

TEST_F(QueryTest, ConcavePolygonKeepsItsNotchOpen) {
  // A U: the notch between x 1 and 2 reaches down to y 1.
  GameObject* u = GameObject::Create("U");
  auto* polygon = u->AddComponent<engine::PolygonCollider2D>();
  polygon->SetPath(0, {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});

  // The ray ends at y 1.5. A plain convex hull would close the notch at y 3 and be hit.
  EXPECT_FALSE(Physics2D::Raycast({1.5f, 5}, {0, -1}, 3.5f));  // into the notch, stopping above its floor
  EXPECT_NEAR(Physics2D::Raycast({1.5f, 5}, {0, -1}).point.y, 1, 1e-3);
  EXPECT_NEAR(Physics2D::Raycast({0.5f, 5}, {0, -1}).point.y, 3, 1e-3);
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 2}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 2}), polygon);

  // Mirrored, the pieces turn inside out; the notch stays open.
  u->transform().SetLocalScale({-1, 1, 1});
  // Mirroring moves the notch to x -2 to -1 and reverses the winding of the corners.
  EXPECT_FALSE(Physics2D::Raycast({-1.5f, 5}, {0, -1}, 3.5f));
  EXPECT_NEAR(Physics2D::Raycast({-0.5f, 5}, {0, -1}).point.y, 3, 1e-3);
}

TEST_F(QueryTest, EdgeColliderStopsABallFromBothSides) {
  GameObject* edge = GameObject::Create("Edge");
  // An edge encloses no area and has to block from either side; if it worked from one side only,
  // one of the two balls would pass through.
  edge->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-3, 0}, {0, -0.5f}, {3, 0}});
  GameObject* above = Ball("Above", {0, 2});
  GameObject* below = Ball("Below", {0, -3}, -1);  // falls up
  Steps(80);
  EXPECT_NEAR(above->transform().position().y, 0.0f, 0.1f);   // resting in the dip, just above -0.5 + 0.5
  EXPECT_NEAR(below->transform().position().y, -1.0f, 0.1f);  // pressed up against the dip's underside
}

TEST_F(QueryTest, NonFiniteInputFindsNothingAndBreaksNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Box("Box", {0, 0}, {1, 1});
  EXPECT_FALSE(Physics2D::Raycast({nan, 0}, {1, 0}));
  // A zero direction gives the ray nowhere to go, so it finds nothing, even though the box lies to
  // the right of its origin.
  EXPECT_TRUE(Physics2D::RaycastAll({-3, 0}, {0, 0}).empty());
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, nan).empty());
  // The object itself may exist with such a transform. It is reported in the log, has empty
  // bounds, and must not disturb queries for the healthy box.
  GameObject* lost = Box("Lost", {nan, 0}, {1, 1});
  Steps(1);
  EXPECT_TRUE(t.LogContains("'Lost' has a transform that is not finite"));
  EXPECT_EQ(lost->GetComponent<Collider2D>()->bounds().extents, engine::Vec3(0));
  EXPECT_EQ(Physics2D::Raycast({-3, 0}, {1, 0}).collider->gameObject().name(), "Box");
}

}  // namespace
