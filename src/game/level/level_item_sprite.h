#pragma once

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "game/level/level_item.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

/// An item drawn by one picture that stretches over its cells: one cell's
/// picture grows by a cell per further cell, and the object sits so that the
/// picture covers the item's cells whatever its pivot. The template's
/// renderer draws sliced or tiled, so that its size can grow.
class LevelItemSprite : public LevelItem {
 public:
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  /// Also sets the picture's drawn size.
  void SetSize(int w, int h) override;
  /// Also places the object over the covered cells.
  void SetPosition(int x, int y) override;

  /// The picture's size for one cell in world units (taken at creation).
  engine::Vec2 spriteSize{0};
  /// Set by the template: added to the computed world position.
  engine::Vec3 posOffset{0};
  engine::Handle<engine::SpriteRenderer> renderer;

 protected:
  /// Finds the renderer and its one-cell size; derived items extend it.
  void Awake() override;
  virtual void OnCreated() {}
};

/// Where the object of an item of w by h cells anchored at cell (x, y) stands
/// so that the renderer's picture covers those cells whatever its pivot and
/// mirroring: a centred pivot puts it at the centre of the cells.
engine::Vec3 PlaceOverCells(const engine::SpriteRenderer* renderer, int x, int y, int w, int h);

}  // namespace game
