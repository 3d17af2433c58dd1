#pragma once

#include <memory>

#include "engine/anim/animation_curve.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/items/level_item_platform.h"
#include "game/run/spring_target.h"

namespace engine {
class Animator;
class GameObject;
class LineRenderer;
class Material;
}  // namespace engine

namespace game {

/// A spring pad that throws the blob along an arc to its target, the child
/// cell the grid links to it (one cell to its right without a link). Its
/// trigger hands the blob a SpringPoint; the blob then calls
/// SpringCharToTarget (as an ISpringTarget) on its next fixed step. A
/// landing on its pad lights it but never counts: the level's platform total
/// leaves springs out, and the three stars need exactly that total. In the
/// editor a red line previews the throw.
class TargetSpring : public LevelItemPlatform, public ISpringTarget {
 public:
  /// How many times faster than game time the flight's timer runs: a
  /// flight of springTime 1 lasts half a second.
  static constexpr float kFlightSpeed = 2;
  static constexpr float kArcLift = 0.75f;
  static constexpr float kArcExtra = 10;
  static constexpr int kPreviewPoints = 21;

  /// Also shows the preview line in the editor, and drops it elsewhere.
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  ItemType Type() const override {
    return inverse ? ItemType::PlatformThrowUpInverse : ItemType::PlatformThrowUp;
  }
  /// Lights the pad and shows the effect without counting a platform.
  void SetActive(bool value) override;

  /// Carries the blob to the target in springTime / 2 seconds of game time,
  /// with its body kinematic and its `springing` flag set meanwhile. Starts
  /// at once (the blob is placed in this call).
  void SpringCharToTarget(float springTime, engine::GameObject& charObj) override;
  /// Where a flight ends for a blob at depth z: one unit left of the target's
  /// centre and one unit above it (below it for a hanging spring).
  engine::Vec3 FlightTarget(float z) const;
  bool isFlying() const { return static_cast<bool>(flyingBlob_); }

  /// Set by the template: the throw's height over its progress 0..1.
  engine::AnimationCurve springAnimationCurve;
  /// Set by the template: the preview line's material (null: plain colour).
  std::shared_ptr<engine::Material> editorLineMaterial;

 protected:
  void OnCreated() override;
  /// A touch of the blob's collider on the trigger readies the throw.
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void LateUpdate() override;
  /// A flight the spring can no longer finish hands the blob back to physics.
  void OnDisable() override;

 private:
  engine::Routine Flight(float springTime, engine::Handle<engine::GameObject> blob);
  /// Back to a dynamic body, `springing` cleared, the pad at rest.
  void Land(engine::GameObject& blob);
  void SetAnimationActive(bool value);
  engine::Vec3 ChildPosition() const;

  engine::Handle<engine::Animator> animator_;
  engine::Handle<engine::LineRenderer> line;
  engine::Handle<engine::GameObject> flyingBlob_;
  engine::RoutineHandle flight_;
};

}  // namespace game
