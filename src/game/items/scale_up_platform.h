#pragma once

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/items/level_item_platform.h"

namespace engine {
class BoxCollider2D;
}  // namespace engine

namespace game {

/// A platform that waits one cell high and grows to the full height of its
/// run (in 0.1 s of game time) as soon as anything enters its zone. In the
/// editor it always shows its full height; each restart shrinks it again.
class ScaleUpPlatform : public LevelItemPlatform {
 public:
  /// The growth's share of its way per second of game time.
  static constexpr float kGrowthRate = 10;

  /// Takes the run's height as its full height and stretches the zone over
  /// it; waits one cell high outside the editor.
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  void SetSize(int w, int h) override;
  /// Outside the editor it stands where its full-height body is anchored.
  void SetPosition(int x, int y) override;
  ItemType Type() const override { return inverse ? ItemType::PlatformMoveUpInverse : ItemType::PlatformMoveUp; }
  /// Unreached and one cell high again.
  void RestartLevelItem(bool onlyPlatforms) override;
  /// Back to one cell (full height in the editor), growth stopped.
  void ResetItem();
  bool isGrowing() const { return IsRoutineRunning(growth_); }

  /// The full height in cells, from the grid.
  int scaledHeight = 1;
  /// Set by the template: the zone whose entry starts the growth, a box
  /// trigger on the item's object.
  engine::Handle<engine::BoxCollider2D> upTrigger;

 protected:
  /// Reads the zone's one-cell size.
  void OnCreated() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  engine::Routine Grow();
  void SizeZone(int h);
  bool Editing() const;

  engine::Vec2 upTriggerSize{0};
  engine::Vec2 upTriggerOffset_{0};
  engine::RoutineHandle growth_;
};

}  // namespace game
