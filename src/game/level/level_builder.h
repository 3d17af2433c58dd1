#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "game/level/item_runs.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemCatalogue;
class LevelItem;
class VrelAtlas;

/// Turns a grid into scene items made from the catalogue's templates, and
/// keeps the items of the last build by their anchor cell so that the next
/// build reuses every item whose anchor and type are unchanged: an edit of
/// one cell leaves the level's other objects alone. Main thread.
class LevelBuilder {
 public:
  /// Whether a run is left out of this build (a collectible already owned).
  using Skip = std::function<bool(const CreationData&)>;
  /// Told of every item of the build, new or reused, once it is initialised.
  using Built = std::function<void(LevelItem&, const CreationData&)>;

  /// Rebuilds the items of `grid` under `parent`: reuses, creates and
  /// initialises, destroys the items of the last build it did not reuse, then
  /// tells every item (and child) that listens that the grid changed.
  void Rebuild(VrelAtlas& grid, engine::Transform& parent, const ItemCatalogue& catalogue, const Skip& skip,
               const Built& built);
  /// New copies for every run of `grid` under `parent` (none: the scene
  /// root), in build order; no reuse, no skips.
  static std::vector<LevelItem*> CreateItems(VrelAtlas& grid, engine::Transform* parent,
                                             const ItemCatalogue& catalogue);

  /// The item anchored at the cell in the last build, or null.
  LevelItem* ItemAt(int x, int y) const;
  std::size_t Count() const { return levelItems.size(); }
  /// Every item of the last build, in build order.
  std::vector<LevelItem*> Items() const;

 private:
  static LevelItem* Create(const CreationData& run, VrelAtlas& grid, engine::Transform* parent,
                           const ItemCatalogue& catalogue);

  std::unordered_map<std::int64_t, engine::Handle<LevelItem>> levelItems;
  std::unordered_map<std::int64_t, engine::Handle<LevelItem>> prevLevelItems;
  std::vector<engine::Handle<LevelItem>> buildOrder;
};

}  // namespace game
