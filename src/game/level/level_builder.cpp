#include "game/level/level_builder.h"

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
    if (link->x != child->PosX() || link->y != child->PosY()) child->Init(item, grid, link->x, link->y);
  } else if (child->PosX() >= grid.Width() || child->PosY() >= grid.Height()) {
    child->Init(item, grid, item.PosX() + 1, item.PosY());
  }
}

}  // namespace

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
                           const Skip& skip, const Built& onBuilt) {
  prevLevelItems = std::move(levelItems);
  levelItems.clear();
  buildOrder.clear();
  // Destruction waits for the end of the frame, so the items of this build
  // stay valid through the call without asking their handles again.
  std::vector<LevelItem*> built;
  for (const CreationData& run : CollectItemRuns(grid)) {
    if (skip && skip(run)) continue;
    const std::int64_t key = VrelAtlas::Key(run.x, run.y);
    LevelItem* item = nullptr;
    if (auto it = prevLevelItems.find(key); it != prevLevelItems.end()) {
      item = it->second.Get();
      prevLevelItems.erase(it);
      if (item && item->Type() != run.type) {
        engine::Destroy(&item->gameObject());
        item = nullptr;
      }
    }
    if (!item) item = Create(run, grid, &parent, catalogue);
    if (!item) continue;
    item->Init(grid, run.x, run.y, run.width, run.height);
    FollowLink(*item, grid);
    levelItems[key] = item;
    buildOrder.emplace_back(item);
    built.push_back(item);
    if (onBuilt) onBuilt(*item, run);
  }
  for (auto& [key, stale] : prevLevelItems) {
    if (LevelItem* item = stale.Get()) engine::Destroy(&item->gameObject());
  }
  prevLevelItems.clear();
  for (LevelItem* item : built) {
    TellAtlasChanged(item);
    if (LevelItemChild* child = item->Child()) TellAtlasChanged(child);
  }
}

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

LevelItem* LevelBuilder::ItemAt(int x, int y) const {
  auto it = levelItems.find(VrelAtlas::Key(x, y));
  return it == levelItems.end() ? nullptr : it->second.Get();
}

std::vector<LevelItem*> LevelBuilder::Items() const {
  std::vector<LevelItem*> items;
  items.reserve(buildOrder.size());
  for (const auto& handle : buildOrder) {
    if (LevelItem* item = handle.Get()) items.push_back(item);
  }
  return items;
}

}  // namespace game
