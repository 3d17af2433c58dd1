#pragma once

#include "game/level/level_item.h"

namespace game {

/// A spinning saw blade in one cell that kills the blob on touch. Next to
/// ground above or below it sits half a cell into that ground (centred when
/// there is ground on both sides), and follows its neighbours on a rebuild.
class CircularSaw : public LevelItem {
 public:
  /// A reused saw re-places itself against its new neighbours.
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  void SetPosition(int x, int y) override;
  ItemType Type() const override { return big ? ItemType::CircuralSawBig : ItemType::CircuralSaw; }

  /// Set by the template.
  bool big = false;
  /// A helmet does not save the blob.
  bool evenWithHelmet = false;

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
