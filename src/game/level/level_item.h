#pragma once

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "game/level/item_type.h"

namespace game {

class LevelItemChild;
class VrelAtlas;

/// An item that wants to hear about every build of the level on screen: the
/// builder calls `OnAtlasChanged` at once, after the build, on each built
/// item and on each built item's child that implements it.
class IAtlasChanged {
 public:
  virtual ~IAtlasChanged() = default;
  virtual void OnAtlasChanged() = 0;
};

/// What every object built from the grid is: a component on a copy of a
/// catalogue template that knows the cells it covers (x from the left, y from
/// the bottom), the grid it was built from and its optional child. The grid
/// belongs to the item's builder (the level manager, or an editor group),
/// which outlives the items it made.
class LevelItem : public engine::Behaviour {
 public:
  using ComponentClassOwner = LevelItem;
  static constexpr engine::ComponentClass kComponentClass{&engine::Behaviour::kComponentClass};

  virtual int Width() const { return width; }
  virtual int Height() const { return height; }
  virtual int PosX() const { return map_x; }
  virtual int PosY() const { return map_y; }
  /// Whether the item covers cell (x, y).
  virtual bool IsOverLap(int x, int y) const;
  /// Whether the item shares a cell with the rectangle x..x+w-1 by y..y+h-1.
  virtual bool IsOverLap(int x, int y, int w, int h) const;
  /// Takes the run of cells; does nothing when neither the run nor the grid
  /// changed since the last call. Initialises the child at its link's cell
  /// (one cell to the right without one).
  virtual void Init(VrelAtlas& grid, int x, int y, int w, int h);
  virtual void SetSize(int w, int h);
  /// Clamps the cell into the grid and carries the child's link along. The
  /// base moves no scene object; derived items place themselves.
  virtual void SetPosition(int x, int y);
  virtual ItemType Type() const = 0;
  /// Back to the state of a new try (before every restart).
  virtual void ResetLevelItem() {}
  /// The level's restart, right after ResetLevelItem: platforms back to
  /// untouched, pickups back in place, and, unless `onlyPlatforms` (a
  /// continue from a checkpoint), checkpoints switched off.
  virtual void RestartLevelItem(bool onlyPlatforms) {}
  /// The world rectangle by which the editor picks the item instead of its
  /// cells (children and checkpoints), or nothing.
  virtual std::optional<engine::Rect> VisualArea() const { return std::nullopt; }

  LevelItemChild* Child() const { return child.Get(); }
  /// This item as a listener to grid changes, or null; looked up once.
  IAtlasChanged* AtlasListener() const;
  bool IsNeedInitialise(const VrelAtlas& grid, int x, int y, int w, int h) const;
  VrelAtlas* Atlas() const { return vrelAtlas; }
  bool isInitialised() const { return initialised; }

  /// Set by the template.
  engine::Handle<LevelItemChild> child;

 protected:
  VrelAtlas* vrelAtlas = nullptr;
  int width = 1;
  int height = 1;
  int map_x = 0;
  int map_y = 0;
  bool initialised = false;

 private:
  // The cross-cast costs more than the rest of a rebuild's visit to an item.
  mutable IAtlasChanged* atlasListener_ = nullptr;
  mutable bool atlasListenerKnown_ = false;
};

/// Whether the centre of cell (x, y) lies in the world rectangle, its border included.
bool AreaHoldsCellCentre(const engine::Rect& area, int x, int y);
/// Whether the rectangle from the centre of cell (x, y) to the centre of
/// cell (x + w, y + h) overlaps the area with a positive area.
bool AreaOverlapsCells(const engine::Rect& area, int x, int y, int w, int h);

}  // namespace game
