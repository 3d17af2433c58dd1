/*
 * Answers ray and overlap queries on the Box2D world in terms of colliders instead of fixtures. A
 * query with usable arguments first syncs the transforms, so that the world matches the scene,
 * then gathers fixtures through a Box2D callback. One Filter per query drops fixtures by trigger
 * setting and layer. A collider may own several fixtures, so rays and area overlaps reduce their
 * results to one entry per collider.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/pose2d.h"

namespace engine {
namespace {

// An endless ray is cast this far; levels are far smaller.
constexpr float kLongestCast = 1e5f;

PhysicsSystem& System() {
  PhysicsSystem* system = PhysicsSystem::Current();
  assert(system && "Physics2D needs a running engine");
  return *system;
}

// A fixture's user data holds the address of its collider; Filter rejects fixtures where it is
// zero.
Collider2D* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

struct Filter {
  unsigned mask;
  bool hitTriggers;

  // The global setting is looked up once here, so one query treats all its fixtures alike.
  Filter(int layerMask, QueryTriggers triggers)
      : mask(static_cast<unsigned>(layerMask)),
        hitTriggers(triggers == QueryTriggers::UseGlobal ? System().queriesHitTriggers()
                                                         : triggers == QueryTriggers::Hit) {}

  bool Accepts(const b2Fixture* fixture) const {
    Collider2D* collider = ColliderOf(fixture);
    if (!collider || (fixture->IsSensor() && !hitTriggers)) return false;
    // Mask 5 accepts layers 0 and 2; AllLayers (-1) becomes an unsigned value with every bit set.
    return ((mask >> collider->gameObject().layer()) & 1u) != 0;
  }
};

class RayCollector final : public b2RayCastCallback {
 public:
  RayCollector(const Filter& filter, bool nearestOnly) : filter_(filter), nearestOnly_(nearestOnly) {}

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!filter_.Accepts(fixture)) return -1;  // look through it
    // The distance stays 0 until Cast fills it in, since only Cast knows the length of the ray.
    hits.push_back({ColliderOf(fixture), ToVec2(point), ToVec2(normal), 0, fraction});
    // Box2D reports fixtures in no set order. Returning the fraction clips the ray there, so
    // farther fixtures drop out; returning 1 keeps its full length. Hits found before a nearer one
    // stay in the list, and Cast sorts them.
    return nearestOnly_ ? fraction : 1;
  }

  std::vector<RaycastHit2D> hits;

 private:
  // Held by reference, so the filter must outlive the collector.
  const Filter& filter_;
  bool nearestOnly_;
};

class BoxCollector final : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* fixture) override {
    fixtures.push_back(fixture);
    // Returning false would end the query at the first fixture.
    return true;
  }
  std::vector<b2Fixture*> fixtures;
};

// These are only candidates: Box2D compares bounding boxes here, so callers must still test the
// real shapes.
std::vector<b2Fixture*> FixturesIn(const b2AABB& box) {
  BoxCollector collector;
  System().world().QueryAABB(&collector, box);
  return collector.fixtures;
}

void AddOnce(std::vector<Collider2D*>& out, Collider2D* collider) {
  if (std::find(out.begin(), out.end(), collider) == out.end()) out.push_back(collider);
}

std::vector<RaycastHit2D> Cast(Vec2 origin, Vec2 direction, float distance, int layerMask, QueryTriggers triggers,
                               bool nearestOnly) {
  float length = glm::length(direction);
  bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(length);
  // The negated comparisons also turn away NaN. An infinite distance passes and is shortened
  // below.
  if (!finite || !(length > 0) || !(distance >= 0)) return {};
  PhysicsSystem& system = System();
  system.SyncTransforms();
  Filter filter(layerMask, triggers);
  Vec2 unit = direction / length;
  float castLength = std::min(distance, kLongestCast);

  RayCollector collector(filter, nearestOnly);
  // Box2D needs a ray with some length, so a cast of distance 0 relies on the origin test below
  // alone.
  if (castLength > 0) system.world().RayCast(&collector, ToB2(origin), ToB2(origin + unit * castLength));
  std::vector<RaycastHit2D> hits = std::move(collector.hits);
  // The direction has unit length, so the fraction scales directly: 0.25 of a cast of 40 is 10.
  for (RaycastHit2D& hit : hits) hit.distance = hit.fraction * castLength;
  // Box2D's rays do not see the shape they start in.
  b2AABB at{ToB2(origin) - b2Vec2(b2_epsilon, b2_epsilon), ToB2(origin) + b2Vec2(b2_epsilon, b2_epsilon)};
  for (b2Fixture* fixture : FixturesIn(at)) {
    if (filter.Accepts(fixture) && fixture->TestPoint(ToB2(origin))) {
      // Fraction 0 puts these hits at the front of the sort, and the normal points back along the
      // ray.
      hits.push_back({ColliderOf(fixture), origin, -unit, 0, 0});
    }
  }

  // Sorting must come before duplicates are dropped, because the loop below keeps the first hit of
  // each collider.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
  // One hit per collider (its pieces may each be met): the nearest.
  std::vector<RaycastHit2D> unique;
  for (const RaycastHit2D& hit : hits) {
    bool seen = std::any_of(unique.begin(), unique.end(), [&](const RaycastHit2D& u) { return u.collider == hit.collider; });
    if (!seen) unique.push_back(hit);
  }
  return unique;
}

// The shape is already in world space, hence the identity transform. Its bounding box picks the
// candidates and b2TestOverlap then decides exactly.
std::vector<Collider2D*> Overlapping(const b2Shape& shape, int layerMask, QueryTriggers triggers) {
  PhysicsSystem& system = System();
  system.SyncTransforms();
  Filter filter(layerMask, triggers);
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, identity, 0);
  std::vector<Collider2D*> out;
  for (b2Fixture* fixture : FixturesIn(box)) {
    if (!filter.Accepts(fixture)) continue;
    const b2Shape* other = fixture->GetShape();
    for (int child = 0; child < other->GetChildCount(); ++child) {
      if (b2TestOverlap(&shape, 0, other, child, identity, fixture->GetBody()->GetTransform())) {
        AddOnce(out, ColliderOf(fixture));
        // One touching child is enough for the whole fixture; AddOnce covers colliders with
        // several fixtures.
        break;
      }
    }
  }
  return out;
}

}  // namespace

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Vec2 Physics2D::gravity() { return System().gravity(); }
void Physics2D::SetGravity(Vec2 gravity) { System().SetGravity(gravity); }
bool Physics2D::queriesHitTriggers() { return System().queriesHitTriggers(); }
void Physics2D::SetQueriesHitTriggers(bool hit) { System().SetQueriesHitTriggers(hit); }
void Physics2D::SyncTransforms() { System().SyncTransforms(); }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, QueryTriggers triggers) {
  auto hits = Cast(origin, direction, distance, layerMask, triggers, true);
  // The hits come back sorted, so the front one is the nearest.
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                                QueryTriggers triggers) {
  return Cast(origin, direction, distance, layerMask, triggers, false);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask,
                                                     QueryTriggers triggers) {
  // Written as a negation so that a NaN radius is turned away too.
  if (!(radius > 0)) return {};
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  return Overlapping(circle, layerMask, triggers);
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle, int layerMask,
                                                  QueryTriggers triggers) {
  if (!(size.x > 0 && size.y > 0)) return {};
  b2PolygonShape box;
  // SetAsBox takes half sizes and radians: a size of (2, 4) turned by 90 degrees becomes 1, 2 and
  // pi / 2.
  box.SetAsBox(size.x / 2, size.y / 2, ToB2(center), angle * b2_pi / 180.0f);
  return Overlapping(box, layerMask, triggers);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask, QueryTriggers triggers) {
  PhysicsSystem& system = System();
  system.SyncTransforms();
  Filter filter(layerMask, triggers);
  b2AABB at{ToB2(point) - b2Vec2(b2_epsilon, b2_epsilon), ToB2(point) + b2Vec2(b2_epsilon, b2_epsilon)};
  for (b2Fixture* fixture : FixturesIn(at)) {
    // When several colliders hold the point, the first one Box2D reports is returned, in no
    // promised order. Box2D edge shapes contain no points, so an edge fixture is not found here.
    if (filter.Accepts(fixture) && fixture->TestPoint(ToB2(point))) return ColliderOf(fixture);
  }
  return nullptr;
}

}  // namespace engine
