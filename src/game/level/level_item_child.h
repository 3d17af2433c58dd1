#pragma once

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "game/level/level_item.h"

namespace game {

/// The second, movable part of a two-part item (a spring's target), always
/// one cell, whose cell is its parent's link in the grid. The editor picks it
/// by a pick area around it rather than by its cell.
class LevelItemChild : public LevelItem {
 public:
  using ComponentClassOwner = LevelItemChild;
  static constexpr engine::ComponentClass kComponentClass{&LevelItem::kComponentClass};

  /// Takes its parent and cell.
  virtual void Init(LevelItem& parent, VrelAtlas& grid, int x, int y);
  using LevelItem::Init;
  /// Never left of the parent; writes the cell into the parent's link and
  /// places the object at the cell's centre.
  void SetPosition(int x, int y) override;
  ItemType Type() const override { return ItemType::ChildItem; }
  virtual engine::Vec2 VisualSize() const { return visualSize; }
  std::optional<engine::Rect> VisualArea() const override;

  LevelItem* Parent() const { return parent_.Get(); }
  /// The lower-left corner of the pick area, in world units.
  engine::Vec2 VisualPosition() const;
  /// Whether the centre of the cell lies in the pick area (its border included).
  bool IsVisualOverlap(int x, int y) const;
  /// Whether the pick area and the cell rectangle overlap with a positive area.
  bool IsVisualOverlap(int x, int y, int w, int h) const;

  /// Set by the template; each side at least one cell.
  engine::Vec2 visualSize{2.1f, 2.1f};
  engine::Vec2 visualOffset{0};

 private:
  engine::Handle<LevelItem> parent_;
};

}  // namespace game
