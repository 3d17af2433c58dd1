#pragma once

#include <memory>

#include "engine/core/object.h"
#include "game/level/vrel_atlas.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class LevelItem;
class LevelManager;

/// The item the Move tool carries from its press to its release. Its cells
/// are cleared while it is carried (the item stays in the scene and moves
/// over the level); its child stays where it is.
class ItemSelection {
 public:
  /// Lifts `item`, anchored at (x, y): frames it, takes its child link,
  /// and clears its cells (a linked child holds no cell and clears none).
  ItemSelection(int x, int y, LevelItem& item, LevelManager& level);
  ~ItemSelection();
  ItemSelection(const ItemSelection&) = delete;
  ItemSelection& operator=(const ItemSelection&) = delete;

  /// Puts the item down where it now stands: its cells written at its
  /// anchor, its child link carried over, its child back under it, and the
  /// items rebuilt. A linked child has written its own link as it moved.
  void Apply(LevelManager& level);

  LevelItem* item() const { return item_.Get(); }
  bool IsChild() const;
  int x() const { return x_; }
  int y() const { return y_; }

 private:
  int x_;
  int y_;
  engine::Handle<LevelItem> item_;
  std::shared_ptr<AtlasPosition> position_;
  engine::Handle<engine::GameObject> selector_;
};

}  // namespace game
