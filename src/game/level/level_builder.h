#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <tuple>
#include <typeinfo>
#include <utility>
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
  /// How much of the grid a rebuild goes through.
  enum class Scope {
    /// The columns around the cells and links that changed since the last
    /// build, when the grid (object, size) and the parent are the same;
    /// the whole grid otherwise. For callers whose skips and items'
    /// set-up (the scene mode) are as they were at the last build.
    Changes,
    /// Every run of the grid, as after a change of mode or catalogue.
    Everything,
  };

  /// Rebuilds the items of `grid` under `parent`: reuses, creates and
  /// initialises the items of the runs it goes through, destroys the items
  /// of the last build there that it did not reuse, then tells every item
  /// (and child) of the build that listens that the grid changed, in build
  /// order. A build through some columns leaves the same items as one
  /// through all of them.
  void Rebuild(VrelAtlas& grid, engine::Transform& parent, const ItemCatalogue& catalogue, const Skip& skip,
               Scope scope = Scope::Changes);
  /// New copies for every run of `grid` under `parent` (none: the scene
  /// root), in build order; no reuse, no skips.
  static std::vector<LevelItem*> CreateItems(VrelAtlas& grid, engine::Transform* parent,
                                             const ItemCatalogue& catalogue);

  /// The item anchored at the cell in the last build, or null.
  LevelItem* ItemAt(int x, int y) const;
  /// The items the last build made or kept.
  std::size_t Count() const { return built_; }
  /// Those of them of one type.
  std::size_t CountOf(ItemType type) const { return counts_[static_cast<std::uint8_t>(type)]; }
  /// Every item of the last build, in build order.
  std::vector<LevelItem*> Items() const;
  /// The first and last column the last rebuild went through; (0, -1) for
  /// one that found nothing changed.
  std::pair<int, int> LastColumns() const { return lastColumns_; }

 private:
  struct Entry {
    CreationData run;
    std::uint64_t order = 0;
    engine::Handle<LevelItem> item;  // none for a run left out or without a template
    bool built = false;
    bool listens = false;
    bool taken = false;  // by this build, from the last one
  };
  struct Listener {
    std::uint64_t order;
    int column;
    engine::Handle<LevelItem> item;
  };

  static LevelItem* Create(const CreationData& run, VrelAtlas& grid, engine::Transform* parent,
                           const ItemCatalogue& catalogue);
  /// The first and last column whose cells or anchored links differ from
  /// the last build's; first > last when none do.
  std::pair<int, int> ChangedColumns(const VrelAtlas& grid) const;
  void Build(VrelAtlas& grid, engine::Transform& parent, const ItemCatalogue& catalogue, const Skip& skip, int first,
             int last, std::vector<std::vector<Entry>> old, int oldFirst);
  void Count(const Entry& entry, int sign);
  void Remember(const VrelAtlas& grid, int first, int last);
  void TellListeners();
  /// Whether the item or its child hears about builds.
  bool Listens(const LevelItem& item);
  /// Whether items of the item's own type hear about builds: whether a type
  /// implements the listener is asked once per type, not once per item.
  bool TypeListens(const LevelItem& item);

  // The last build's runs by anchor column, each column in build order.
  std::vector<std::vector<Entry>> columns_;
  // Per column x: how many of those runs go on into column x + 1.
  std::vector<std::uint32_t> crossing_;
  std::array<std::uint32_t, 256> counts_{};
  std::size_t built_ = 0;
  std::vector<Listener> listeners_;
  std::vector<std::pair<const std::type_info*, bool>> listeningTypes_;
  // What the last build read, to find what changed since.
  const VrelAtlas* grid_ = nullptr;
  const engine::Transform* parent_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::vector<ItemType> cells_;
  std::vector<std::tuple<std::int64_t, int, int>> links_;
  std::pair<int, int> lastColumns_{0, -1};
};

}  // namespace game
