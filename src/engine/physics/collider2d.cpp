#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/pose2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/upright_box.h"

namespace engine {
namespace {

bool SameAffine(const float a[6], const float b[6]) {
  for (int i = 0; i < 6; ++i) {
    // Written so that a transform that was not finite never looks the same.
    if (!(std::abs(a[i] - b[i]) <= 1e-6f * std::max(1.0f, std::abs(a[i])))) return false;
  }
  return true;
}

// The union of one box per piece of every fixture; false when there are none.
template <class PieceBox>
bool UnionOfPieces(std::span<b2Fixture* const> fixtures, b2AABB& out, PieceBox pieceBox) {
  bool any = false;
  for (b2Fixture* f : fixtures) {
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2AABB piece = pieceBox(f, child);
      if (any) {
        out.Combine(piece);
      } else {
        out = piece;
        any = true;
      }
    }
  }
  return any;
}

}  // namespace

GameObject& Collision2D::gameObject() const {
  return rigidbody ? rigidbody->gameObject() : collider->gameObject();
}

Transform& Collision2D::transform() const { return gameObject().transform(); }

Collider2D::~Collider2D() {
  // Detached or not, no pair may keep this address: a new collider could get it.
  PhysicsSystem* system = system_ ? system_ : PhysicsSystem::Current();
  Detach();
  if (system) system->contacts().Forget(*this);
}

void Collider2D::OnEnable() { Attach(); }

void Collider2D::OnDisable() {
  PhysicsSystem* system = system_;
  if (!system) return;
  Rigidbody2D* body = body_;
  Detach();
  system->contacts().DeliverEndedOf(*this, body);
}

void Collider2D::SetIsTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  // A rebuild rather than a flag flip: the pair turns from a contact into a
  // trigger, with an exit of the one and an enter of the other.
  Rebuild();
}

void Collider2D::SetOffset(Vec2 offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  Rebuild();
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  for (b2Fixture* f : fixtures_) f->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
}

Bounds Collider2D::bounds() const {
  Vec3 position = transform().position();
  if (!system_ || fixtures_.empty()) return Bounds{position, Vec3(0)};
  auto* self = const_cast<Collider2D*>(this);
  if (body_) body_->SyncBeforeStep(0);
  self->Sync();
  b2AABB box;
  UnionOfPieces(fixtures_, box, [](b2Fixture* f, int child) {
    const b2Shape* shape = f->GetShape();
    b2AABB piece;
    shape->ComputeAABB(&piece, f->GetBody()->GetTransform(), child);
    if (shape->GetType() != b2Shape::e_circle) {
      // Polygons and edges carry a thin skin that is no part of the shape.
      b2Vec2 skin(shape->m_radius, shape->m_radius);
      piece.lowerBound += skin;
      piece.upperBound -= skin;
    }
    return piece;
  });
  b2Vec2 center = box.GetCenter();
  b2Vec2 extents = box.GetExtents();
  return Bounds{Vec3(center.x, center.y, position.z), Vec3(extents.x, extents.y, 0)};
}

bool Collider2D::OverlapPoint(Vec2 point) const {
  if (!system_) return false;
  if (body_) body_->SyncBeforeStep(0);
  const_cast<Collider2D*>(this)->Sync();
  for (b2Fixture* f : fixtures_) {
    if (f->TestPoint(ToB2(point))) return true;
  }
  return false;
}

void Collider2D::Rebuild() {
  if (!system_) return;
  b2AABB former;
  bool had = FixtureBox(former);
  DestroyFixtures();
  BuildFixtures();
  WakeAround(had ? &former : nullptr);
}

bool Collider2D::FixtureBox(b2AABB& out) const {
  return UnionOfPieces(fixtures_, out, [](b2Fixture* f, int child) { return f->GetAABB(child); });
}

namespace {

bool Overlaps(const b2Body& body, const b2AABB& box) {
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      if (b2TestOverlap(f->GetAABB(child), box)) return true;
    }
  }
  return false;
}

}  // namespace

void Collider2D::WakeAround(const b2AABB* former) {
  if (b2Body* body = b2body(); body && body->GetType() != b2_staticBody) body->SetAwake(true);
  b2AABB now;
  const bool hasNow = FixtureBox(now);
  if (!former && !hasNow) return;
  // Only moving bodies can be woken, and a level holds few of them beside
  // thousands of static pieces: walking the bodies beats asking the broad
  // phase, which reports every static fixture a large box covers. Only a
  // Rigidbody2D owns a body that moves; the static pieces share ground bodies.
  for (Rigidbody2D* rigidbody : system_->bodies_) {
    b2Body* other = rigidbody->body_;
    if (!other || other->GetType() == b2_staticBody || other->IsAwake()) continue;
    if ((former && Overlaps(*other, *former)) || (hasNow && Overlaps(*other, now))) other->SetAwake(true);
  }
}

Rigidbody2D* Collider2D::FindBody() const {
  // Asked for every collider a level builds: no list per ancestor.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      auto* body = component->As<Rigidbody2D>();
      if (body && !body->IsDestroying()) return body;
    }
  }
  return nullptr;
}

void Collider2D::Attach() {
  PhysicsSystem* system = PhysicsSystem::Current();
  if (!system) return;
  if (system_) Detach();
  system_ = system;
  body_ = FindBody();
  if (body_ && body_->EnsureBody()) {
    body_->colliders_.push_back(this);
  } else {
    body_ = nullptr;
    ground_ = system->AcquireGround();
  }
  system->Register(*this);
  transform().AddObserver(*this);
  BuildFixtures();
  WakeAround(nullptr);
}

void Collider2D::Detach() {
  if (!system_) return;
  DestroyFixtures();
  if (body_) {
    std::erase(body_->colliders_, this);
    body_ = nullptr;
  }
  if (ground_) {
    system_->ReleaseGround(ground_);
    ground_ = nullptr;
  }
  transform().RemoveObserver(*this);
  system_->Unregister(*this);
  system_ = nullptr;
}

b2Body* Collider2D::b2body() const { return body_ ? body_->body_ : ground_; }

void Collider2D::DestroyFixtures() {
  if (fixtures_.empty()) return;
  b2Body* body = b2body();
  for (b2Fixture* f : fixtures_) body->DestroyFixture(f);
  fixtures_.clear();
  if (body_) body_->ApplyMass();
}

void Collider2D::BuildFixtures() {
  b2Body* body = b2body();
  if (!body) return;
  ComputeAffine(builtAffine_);
  if (!std::all_of(builtAffine_, builtAffine_ + 6, [](float v) { return std::isfinite(v); })) {
    Log::Warning("Collider of '", gameObject().name(), "' has a transform that is not finite; it takes no part");
    return;
  }
  ShapeBuilder builder(*this, *body, builtAffine_);
  BuildShape(builder);
  if (body_) body_->ApplyMass();
}

void Collider2D::ComputeAffine(float out[6]) const {
  const Mat4& m = transform().localToWorldMatrix();
  Pose2D frame = body_ ? Pose2D::Of(body_->transform()) : Pose2D{b2Vec2(0, 0), 0};
  float c = std::cos(frame.angle), s = std::sin(frame.angle);
  // Into the frame: move to its origin, then turn by -angle.
  auto rotate = [&](float x, float y, float* o) {
    o[0] = c * x + s * y;
    o[1] = -s * x + c * y;
  };
  rotate(m[0][0], m[0][1], out + 0);
  rotate(m[1][0], m[1][1], out + 2);
  rotate(m[3][0] - frame.position.x, m[3][1] - frame.position.y, out + 4);
}

void Collider2D::OnTransformChanged() {
  if (system_) system_->Queue(*this);
}

void Collider2D::Sync() {
  if (!system_ || queueIndex_ < 0) return;
  system_->Dequeue(*this);
  // A body carries its shapes; only a change relative to it matters. Static
  // shapes sit on a ground body in world space and move by rebuilding.
  float affine[6];
  ComputeAffine(affine);
  if (!SameAffine(affine, builtAffine_)) Rebuild();
}

// Shape building.

Collider2D::ShapeBuilder::ShapeBuilder(Collider2D& collider, b2Body& body, const float affine[6])
    : collider_(collider), body_(body), affine_(affine) {}

Vec2 Collider2D::ShapeBuilder::ToBody(Vec2 local) const {
  Vec2 p = local + collider_.offset_;
  return {affine_[0] * p.x + affine_[2] * p.y + affine_[4], affine_[1] * p.x + affine_[3] * p.y + affine_[5]};
}

void Collider2D::ShapeBuilder::AddPolygon(std::span<const Vec2> points) {
  b2Vec2 v[b2_maxPolygonVertices];
  int n = 0;
  for (Vec2 local : points) {
    b2Vec2 p = ToB2(ToBody(local));
    // Box2D welds points closer than half a slop; it must be left at least a triangle.
    bool weld = false;
    for (int i = 0; i < n; ++i) weld = weld || b2DistanceSquared(p, v[i]) < 0.25f * b2_linearSlop * b2_linearSlop;
    if (weld) continue;
    if (n == b2_maxPolygonVertices) {
      Log::Warning("Collider of '", collider_.gameObject().name(), "': a piece has more than 8 vertices; it is dropped");
      return;
    }
    v[n++] = p;
  }
  float area = 0;
  for (int i = 0; i < n; ++i) area += b2Cross(v[i], v[(i + 1) % n]);
  if (n < 3 || !(std::abs(area) * 0.5f >= b2_linearSlop * b2_linearSlop)) return;  // no area: nothing to collide with
  b2PolygonShape shape;
  // A level is mostly upright boxes on the ground bodies, where the general
  // hull search is most of a collider's cost. A ground body has no mass, so
  // the centroid that the search would also work out is never read.
  if (body_.GetType() != b2_staticBody || !SetUprightBox(shape, v, n)) shape.Set(v, n);
  Emit(shape);
}

void Collider2D::ShapeBuilder::AddCircle(Vec2 center, float radius) {
  float scale = std::max(std::hypot(affine_[0], affine_[1]), std::hypot(affine_[2], affine_[3]));
  b2CircleShape shape;
  shape.m_p = ToB2(ToBody(center));
  shape.m_radius = radius * scale;
  if (!(shape.m_radius > 0) || !std::isfinite(shape.m_radius)) return;
  Emit(shape);
}

void Collider2D::ShapeBuilder::AddEdge(Vec2 a, Vec2 b) {
  b2Vec2 p = ToB2(ToBody(a)), q = ToB2(ToBody(b));
  if (b2DistanceSquared(p, q) <= b2_linearSlop * b2_linearSlop) return;
  b2EdgeShape shape;
  shape.SetTwoSided(p, q);
  Emit(shape);
}

void Collider2D::ShapeBuilder::Emit(const b2Shape& shape) {
  // The step runs no game code, so nothing can reach here during it.
  assert(!body_.GetWorld()->IsLocked() && "shapes change only outside the physics step");
  b2FixtureDef def;
  def.shape = &shape;
  def.density = 1;
  def.friction = collider_.friction_;
  def.restitution = collider_.bounciness_;
  def.isSensor = collider_.isTrigger_;
  // Box2D has 16 category bits: the layer's bit, folded. Layer masks of
  // queries read the object's layer itself.
  def.filter.categoryBits = static_cast<uint16>(1u << (collider_.gameObject().layer() % 16));
  def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
  collider_.fixtures_.push_back(body_.CreateFixture(&def));
}

}  // namespace engine
