#pragma once

#include "game/level/level_item.h"

namespace game {

/// A spinning saw on one cell that sits half a cell into the ground above or
/// below it (centred when there is ground on both sides) and kills the blob
/// that enters its trigger.
class CircularSaw : public LevelItem {
 public:
  /// A reused saw takes its place again, following changes of its neighbours.
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  /// Places the object at the cell's centre, shifted toward the ground.
  void SetPosition(int x, int y) override;
  ItemType Type() const override { return big ? ItemType::CircuralSawBig : ItemType::CircuralSaw; }

  /// Set by the template.
  bool big = false;
  /// The saw kills a blob that wears a helmet too.
  bool evenWithHelmet = false;

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
