#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/editor/clipboard.h"
#include "game/level/item_type.h"

namespace game {

class LevelItem;
class LevelManager;

/// A floating group of items: a selection or a pattern shown over the level
/// while it is dragged, until it is pasted into the grid or dropped. It
/// holds the fragment its items were built from, so it outlives them.
class VrelItemGroup : public engine::Behaviour {
 public:
  /// The items of one type, in the order the builder made them.
  struct TypeItems {
    ItemType type = ItemType::Null;
    std::vector<engine::Handle<LevelItem>> items;
  };

  /// Builds the clipboard's items (the level's catalogue and run merging)
  /// under a new object named "VrelItemGroup", framed, shown at the level
  /// cells the fragment came from. Null, building nothing lasting, when the
  /// fragment makes no item.
  static VrelItemGroup* CreateItemGroup(const Clipboard& clipboard, const LevelManager& level);

  /// Shows the group with its first column and row at cell (x, y), which
  /// may lie outside the grid.
  void SetPosition(int x, int y);
  /// Whether the cell lies in the group or in the column or row just past it.
  virtual bool IsContains(int x, int y) const;
  /// Writes the group's items into the level's grid at the group's place:
  /// per type, no more than the level's limit leaves room for (the rest are
  /// dropped); cells outside the grid are skipped, and so is a child link
  /// that would leave it. Overwrites what lies under it; does not rebuild.
  void PasteInto(LevelManager& level) const;

  int X() const { return x; }
  int Y() const { return y; }
  int dx() const { return x - origX; }
  int dy() const { return y - origY; }
  const Clipboard& clipboard() const { return clipboard_; }
  const std::vector<TypeItems>& items() const { return items_; }
  /// The fragment its items point into, for keeping it alive past the
  /// group's own end.
  const std::shared_ptr<VrelAtlas>& fragment() const { return clipboard_.atlas; }

  int origX = 0;
  int origY = 0;
  int width = 0;
  int height = 0;

 private:
  int x = 0;
  int y = 0;
  Clipboard clipboard_;
  std::vector<TypeItems> items_;
};

}  // namespace game
