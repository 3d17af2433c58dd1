#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// A spike strip (or electric band) on a ground's top or bottom strip that
/// fits itself to a number of cells: its picture repeats once per cell, its
/// collider covers the cells.
class GroundSpikeItem : public engine::Behaviour {
 public:
  /// Drawn (width * 2.1 + leftover) wide; the collider
  /// ((width - 1) * 2.1 + its one-cell width) wide.
  void SetWidth(int width);

  engine::Handle<engine::SpriteRenderer> renderer;
  engine::Handle<engine::BoxCollider2D> collider;
  /// The one-cell sizes, taken when it is created.
  engine::Vec2 spriteSize{0};
  engine::Vec2 colliderSize{0};
  /// How much wider than its cells the picture is drawn.
  float leftover = 0;

 protected:
  void Awake() override;
};

}  // namespace game
