#pragma once

#include <limits>
#include <vector>

#include "engine/core/math_types.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

/// Whether a query reports trigger colliders.
enum class QueryTriggers {
  /// As `Physics2D::queriesHitTriggers` says.
  UseGlobal,
  Hit,
  Ignore,
};

/// What a ray met. Reads false when it met nothing.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point{0};
  /// The surface normal at the point (against the ray for a ray that
  /// starts inside the collider).
  Vec2 normal{0};
  /// From the origin to the point, in world units.
  float distance = 0;
  /// The point's place along the cast, 0 at the origin, 1 at its length.
  float fraction = 0;

  explicit operator bool() const { return collider != nullptr; }
  /// The collider's body, or null when it is static.
  Rigidbody2D* rigidbody() const;
};

/// The 2D physics of the running engine: global gravity and queries. Queries
/// see every transform as it is now (they catch up with moves made by code)
/// and may be called any time outside the physics step, including inside
/// contact callbacks. A layer mask has bit n set for layer n.
class Physics2D {
 public:
  static constexpr int AllLayers = -1;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  /// Units per second squared; (0, -9.81) unless changed.
  static Vec2 gravity();
  static void SetGravity(Vec2 gravity);
  /// Whether queries report triggers by default (true unless changed).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  /// The nearest collider along the ray from `origin` in `direction` (need
  /// not be unit length) within `distance`. A collider holding the origin is
  /// met at distance 0.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity, int layerMask = AllLayers,
                              QueryTriggers triggers = QueryTriggers::UseGlobal);
  /// Every collider along the ray, nearest first, each once.
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = Infinity,
                                              int layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
  /// Colliders that overlap the circle, each once.
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = AllLayers,
                                                   QueryTriggers triggers = QueryTriggers::UseGlobal);
  /// Colliders that overlap the box of `size` centred on `center`, turned by
  /// `angle` degrees.
  static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle = 0, int layerMask = AllLayers,
                                                QueryTriggers triggers = QueryTriggers::UseGlobal);
  /// A collider that holds the point, or null.
  static Collider2D* OverlapPoint(Vec2 point, int layerMask = AllLayers,
                                  QueryTriggers triggers = QueryTriggers::UseGlobal);
  /// Moves bodies and static shapes to their transforms now (each step and
  /// each query does this by itself).
  static void SyncTransforms();
};

}  // namespace engine
