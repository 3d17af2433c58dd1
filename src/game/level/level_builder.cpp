/*
 * Turns the runs of a grid into scene items and keeps one entry per run, filed under the run's
 * left column, so that a later build can reuse items instead of making new ones. Rebuild compares
 * the grid with the cells and links remembered from the last build, picks a window of columns and
 * hands its old entries to Build. Build matches runs to old items, destroys the leftovers,
 * remembers the grid anew and then tells the listening items. CreateItems stands apart and records
 * nothing.
 */
#include "game/level/level_builder.h"

#include <algorithm>
#include <cstring>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/level/item_catalogue.h"
#include "game/level/level_item.h"
#include "game/level/level_item_child.h"
#include "game/level/vrel_atlas.h"

namespace game {
namespace {

void TellAtlasChanged(LevelItem* item) {
  if (IAtlasChanged* listener = item->AtlasListener()) listener->OnAtlasChanged();
}

// A reused item keeps its child where it was. A grid that now links the
// child elsewhere (a snapshot brought back) puts it at its link; one that
// lost the link with the cells it pointed to (a smaller grid) puts it back
// next to its item, as a new item's child starts.
void FollowLink(LevelItem& item, VrelAtlas& grid) {
  LevelItemChild* child = item.Child();
  if (!child || !child->isInitialised()) return;
  auto link = grid.GetLinkedAtlasPosition(item.PosX(), item.PosY());
  if (link) {
    // A child already at its link is left alone; Init runs only when the positions differ.
    if (link->x != child->PosX() || link->y != child->PosY()) child->Init(item, grid, link->x, link->y);
  } else if (child->PosX() >= grid.Width() || child->PosY() >= grid.Height()) {
    child->Init(item, grid, item.PosX() + 1, item.PosY());
  }
}

}  // namespace

// A type without a template gives null quietly, while a template that makes no level item is
// logged and its object destroyed, so it does not stay under the parent. The item comes back
// without its Init, which the callers run with the run's position and size.
LevelItem* LevelBuilder::Create(const CreationData& run, VrelAtlas& grid, engine::Transform* parent,
                                const ItemCatalogue& catalogue) {
  auto path = catalogue.GetLevelItemTemplate(run.type);
  if (!path) return nullptr;
  engine::GameObject* object = engine::Resources::Instantiate(*path, parent);
  LevelItem* item = object ? object->GetComponent<LevelItem>() : nullptr;
  if (!item) {
    engine::Log::Error("The item template '", *path, "' makes no level item");
    if (object) engine::Destroy(object);
    return nullptr;
  }
  return item;
}

void LevelBuilder::Rebuild(VrelAtlas& grid, engine::Transform& parent, const ItemCatalogue& catalogue,
                           const Skip& skip, Scope scope) {
  const int width = grid.Width();
  // Columns are indexed by x and the remembered cells by x times height, so they can be compared
  // only while the grid's size is the same. Any mismatch, or another scope, builds all the
  // columns.
  const bool sameGrid = scope == Scope::Changes && grid_ == &grid && parent_ == &parent && width_ == width &&
                        height_ == grid.Height();
  if (!sameGrid) {
    // Even a full build offers the old items for reuse; only the bookkeeping starts from nothing.
    std::vector<std::vector<Entry>> old = std::move(columns_);
    columns_.assign(static_cast<std::size_t>(width), {});
    crossing_.assign(static_cast<std::size_t>(width), 0);
    counts_.fill(0);
    built_ = 0;
    listeners_.clear();
    grid_ = &grid;
    parent_ = &parent;
    width_ = width;
    height_ = grid.Height();
    cells_.clear();
    Build(grid, parent, catalogue, skip, 0, width - 1, std::move(old), 0);
    return;
  }
  const std::pair<int, int> changed = ChangedColumns(grid);
  int first = changed.first;
  int last = changed.second;
  if (first > last) {
    // An empty range records that no column was built, yet the listeners are still told.
    lastColumns_ = {0, -1};
    TellListeners();
    return;
  }
  // The neighbours of a changed column shape their items by it (pipes,
  // ground edges); beyond them the window grows until no rectangle of the
  // last build or of the grid now crosses its edges, so the runs outside
  // it are those of the last build.
  first = std::max(first - 1, 0);
  while (first > 0 && crossing_[static_cast<std::size_t>(first - 1)] > 0) --first;
  // Merging goes left to right, so left of the change the last build's crossings are enough. A
  // jelly rectangle's size limit counts from where it starts, so a new start can move its splits
  // further right; there the present grid is asked as well.
  last = std::min(last + 1, width - 1);
  while (last < width - 1 && (crossing_[static_cast<std::size_t>(last)] > 0 || RectanglesMayCross(grid, last))) ++last;
  std::vector<std::vector<Entry>> old(static_cast<std::size_t>(last - first + 1));
  for (int x = first; x <= last; ++x) {
    auto& column = columns_[static_cast<std::size_t>(x)];
    // The old entries leave the counters before they are moved out; Build adds the new ones, so
    // entries outside the window stay counted once.
    for (const Entry& entry : column) Count(entry, -1);
    old[static_cast<std::size_t>(x - first)] = std::move(column);
    column.clear();
  }
  std::erase_if(listeners_, [first, last](const Listener& l) { return l.column >= first && l.column <= last; });
  Build(grid, parent, catalogue, skip, first, last, std::move(old), first);
}

void LevelBuilder::Build(VrelAtlas& grid, engine::Transform& parent, const ItemCatalogue& catalogue, const Skip& skip,
                         int first, int last, std::vector<std::vector<Entry>> old, int oldFirst) {
  lastColumns_ = {first, last};
  const int width = grid.Width();
  // Where the search of each old column goes on: runs come up each column.
  std::vector<std::size_t> cursor(old.size(), 0);
  // Finds the old entry with the same lower-left cell, whatever its type or size, and marks it
  // taken so that it serves one run only. The search starts after the last match and wraps round:
  // with 5 entries and the cursor at 3 it tries 3, 4, 0, 1, 2. An empty column never reaches the
  // modulo.
  auto takeOld = [&](const CreationData& run) -> Entry* {
    const int index = run.x - oldFirst;
    if (index < 0 || index >= static_cast<int>(old.size())) return nullptr;
    auto& column = old[static_cast<std::size_t>(index)];
    const std::size_t n = column.size();
    std::size_t& at = cursor[static_cast<std::size_t>(index)];
    for (std::size_t k = 0; k < n; ++k) {
      Entry& entry = column[(at + k) % n];
      if (!entry.taken && entry.run.y == run.y) {
        entry.taken = true;
        at = (at + k + 1) % n;
        return &entry;
      }
    }
    return nullptr;
  };
  const std::size_t listenersBefore = listeners_.size();
  const std::vector<CreationData> runs = CollectItemRuns(grid, first, last);
  // Each column's entries in one allocation.
  std::vector<std::uint32_t> perColumn(static_cast<std::size_t>(last - first + 1), 0);
  for (const CreationData& run : runs) ++perColumn[static_cast<std::size_t>(run.x - first)];
  for (int x = first; x <= last; ++x) {
    columns_[static_cast<std::size_t>(x)].reserve(perColumn[static_cast<std::size_t>(x - first)]);
  }
  // Destruction waits for the end of the frame, so the items of this build
  // stay valid through the call without asking their handles again.
  for (const CreationData& run : runs) {
    Entry entry;
    entry.run = run;
    // The key uses the whole grid's width, not the window's, so it compares correctly with entries
    // kept from earlier builds.
    entry.order = BuildOrderKey(run, width);
    // A skipped run still gets an entry, without an item, because its width counts towards the
    // crossings. The old item at its cell is not taken and goes with the leftovers below.
    if (!skip || !skip(run)) {
      LevelItem* item = nullptr;
      if (Entry* previous = takeOld(run)) {
        item = previous->item.Get();
        // The old entry is already marked taken, so the sweep below passes it over; an item of the
        // wrong type must be destroyed here.
        if (item && item->Type() != run.type) {
          engine::Destroy(&item->gameObject());
          item = nullptr;
        }
      }
      if (!item) item = Create(run, grid, &parent, catalogue);
      if (item) {
        item->Init(grid, run.x, run.y, run.width, run.height);
        FollowLink(*item, grid);
        entry.item = item;
        entry.built = true;
        entry.listens = Listens(*item);
        if (entry.listens) listeners_.push_back({entry.order, run.x, item});
      }
    }
    Count(entry, 1);
    columns_[static_cast<std::size_t>(run.x)].push_back(std::move(entry));
  }
  for (auto& column : old) {
    for (Entry& stale : column) {
      if (LevelItem* item = stale.taken ? nullptr : stale.item.Get()) engine::Destroy(&item->gameObject());
    }
  }
  // New listeners are appended in build order, so sorting is needed only when they follow ones
  // kept from outside the window.
  if (listenersBefore != 0 && listenersBefore != listeners_.size()) {
    std::sort(listeners_.begin(), listeners_.end(),
              [](const Listener& a, const Listener& b) { return a.order < b.order; });
  }
  // The grid is remembered before the listeners are told, because a build started by one of them
  // compares against this record.
  Remember(grid, first, last);
  TellListeners();
}

// The answer is cached by the object's dynamic type, so the first item of a class decides for all
// later ones of that class.
bool LevelBuilder::TypeListens(const LevelItem& item) {
  const std::type_info* type = &typeid(item);
  for (const auto& [known, listens] : listeningTypes_) {
    if (known == type) return listens;
  }
  const bool listens = item.AtlasListener() != nullptr;
  listeningTypes_.emplace_back(type, listens);
  return listens;
}

// A listening child is enough to list its item; TellListeners then asks both.
bool LevelBuilder::Listens(const LevelItem& item) {
  const LevelItemChild* child = item.Child();
  return TypeListens(item) || (child && TypeListens(*child));
}

void LevelBuilder::Count(const Entry& entry, int sign) {
  // Minus one becomes the largest unsigned value, and adding it wraps round to take one away.
  const auto step = static_cast<std::uint32_t>(sign);
  if (entry.built) {
    counts_[static_cast<std::uint8_t>(entry.run.type)] += step;
    built_ += static_cast<std::size_t>(static_cast<std::ptrdiff_t>(sign));
  }
  // Slot x counts the rectangles that go on from column x into x + 1: a run at column 3 of width 4
  // adds to slots 3, 4 and 5, and a run one column wide adds to none. Entries without an item
  // count too, since the window depends on runs.
  for (int x = entry.run.x; x < entry.run.x + entry.run.width - 1; ++x) crossing_[static_cast<std::size_t>(x)] += step;
}

std::pair<int, int> LevelBuilder::ChangedColumns(const VrelAtlas& grid) const {
  if (width_ == 0) return {0, -1};
  const auto height = static_cast<std::size_t>(height_);
  auto changed = [&](int x) {
    // A cell type is one byte, so the height is also the number of bytes to compare.
    return std::memcmp(grid.Column(x).data(), cells_.data() + static_cast<std::size_t>(x) * height, height) != 0;
  };
  int first = 0;
  while (first < width_ && !changed(first)) ++first;
  int last = width_ - 1;
  while (last > first && !changed(last)) --last;
  // With no changed cell the range is {width, -1}, which the marks below can still widen: in a
  // grid 10 wide, a link at column 4 turns {10, -1} into {4, 4}.
  if (first == width_) last = -1;
  // A link added, dropped or moved counts as a change of its anchor's column.
  auto mark = [&](std::int64_t key) {
    const int x = std::clamp(VrelAtlas::FromKey(key).x, 0, width_ - 1);
    first = std::min(first, x);
    last = std::max(last, x);
  };
  const VrelAtlas::LinkMap& links = grid.LinkedPositions();
  auto now = links.begin();
  auto before = links_.begin();
  // Both lists are walked together in key order. With keys 3 and 7 now and 3 and 5 before, 3 is
  // compared by position, 5 is marked as dropped and 7 as added.
  while (now != links.end() || before != links_.end()) {
    if (before == links_.end() || (now != links.end() && now->first < std::get<0>(*before))) {
      mark((now++)->first);
    } else if (now == links.end() || std::get<0>(*before) < now->first) {
      mark(std::get<0>(*before++));
    } else {
      if (now->second->x != std::get<1>(*before) || now->second->y != std::get<2>(*before)) mark(now->first);
      ++now;
      ++before;
    }
  }
  return {first, last};
}

void LevelBuilder::Remember(const VrelAtlas& grid, int first, int last) {
  const auto height = static_cast<std::size_t>(height_);
  // Only the built columns are copied. In a partial build the size is unchanged, so resize keeps
  // the other columns, which already equal the grid.
  cells_.resize(static_cast<std::size_t>(width_) * height);
  for (int x = first; x <= last; ++x) {
    std::memcpy(cells_.data() + static_cast<std::size_t>(x) * height, grid.Column(x).data(), height);
  }
  // Children write their links as they are placed: taken after the build.
  links_.clear();
  links_.reserve(grid.LinkedPositions().size());
  for (const auto& [key, position] : grid.LinkedPositions()) links_.emplace_back(key, position->x, position->y);
}

void LevelBuilder::TellListeners() {
  // A copy: a listener may bring on another build.
  const std::vector<Listener> told = listeners_;
  for (const Listener& listener : told) {
    // The handle is asked at each turn, so an item that has gone by then is passed over.
    LevelItem* item = listener.item.Get();
    if (!item) continue;
    TellAtlasChanged(item);
    if (LevelItemChild* child = item->Child()) TellAtlasChanged(child);
  }
}

// These items enter neither the columns nor the listeners, so ItemAt, Items and later rebuilds do
// not know them. Their children's links are not followed, and no listener is told.
std::vector<LevelItem*> LevelBuilder::CreateItems(VrelAtlas& grid, engine::Transform* parent,
                                                  const ItemCatalogue& catalogue) {
  std::vector<LevelItem*> items;
  for (const CreationData& run : CollectItemRuns(grid)) {
    if (LevelItem* item = Create(run, grid, parent, catalogue)) {
      item->Init(grid, run.x, run.y, run.width, run.height);
      items.push_back(item);
    }
  }
  return items;
}

// Only the lower-left cell finds an item: a rectangle at (4, 5) three columns wide is not found at
// (5, 5). Skipped runs give null, as does a column outside the grid.
LevelItem* LevelBuilder::ItemAt(int x, int y) const {
  if (x < 0 || x >= static_cast<int>(columns_.size())) return nullptr;
  for (const Entry& entry : columns_[static_cast<std::size_t>(x)]) {
    if (entry.built && entry.run.y == y) return entry.item.Get();
  }
  return nullptr;
}

std::vector<LevelItem*> LevelBuilder::Items() const {
  std::vector<const Entry*> built;
  built.reserve(built_);
  for (const auto& column : columns_) {
    for (const Entry& entry : column) {
      if (entry.built) built.push_back(&entry);
    }
  }
  // Column order is not build order: a rectangle at column 2 of width 3 is keyed to column 6 in a
  // wide grid, after a single cell in column 4.
  std::sort(built.begin(), built.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  std::vector<LevelItem*> items;
  items.reserve(built.size());
  for (const Entry* entry : built) {
    // Items destroyed since the build are left out, so the result can be shorter than the number
    // built.
    if (LevelItem* item = entry->item.Get()) items.push_back(item);
  }
  return items;
}

}  // namespace game
