/*
 * Turns copied cells into a floating group of level items that can be moved about and then written
 * into a level's grid. CreateItemGroup builds the items, measures the box around them, sorts them
 * by type and parents them to one object, which SetPosition moves by cells. PasteInto does not
 * move the items: it writes their cells to the grid, shifted by dx and dy.
 */
#include "game/editor/vrel_item_group.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/game_object.h"
#include "game/editor/item_selector.h"
#include "game/level/level_item.h"
#include "game/level/level_item_child.h"
#include "game/level/level_manager.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;

engine::Vec3 CellCentre(int x, int y) {
  return {static_cast<float>(x) * kCell + LevelManager::GRID_HALF_SIZE,
          static_cast<float>(y) * kCell + LevelManager::GRID_HALF_SIZE, 0};
}

bool InGrid(const VrelAtlas& grid, int x, int y) { return x >= 0 && y >= 0 && x < grid.Width() && y < grid.Height(); }

}  // namespace

VrelItemGroup* VrelItemGroup::CreateItemGroup(const Clipboard& clipboard, const LevelManager& level) {
  if (!clipboard.atlas) return nullptr;
  std::vector<LevelItem*> built = level.CreateItems(*clipboard.atlas, nullptr);
  if (built.empty()) return nullptr;

  engine::GameObject* object = engine::GameObject::Create("VrelItemGroup");
  auto* group = object->AddComponent<VrelItemGroup>();
  group->clipboard_ = clipboard;
  // Inverted limits let the first item set all four; built is not empty here, so none of them
  // survives.
  int left = INT_MAX, bottom = INT_MAX, right = INT_MIN, top = INT_MIN;
  for (LevelItem* item : built) {
    left = std::min(left, item->PosX());
    bottom = std::min(bottom, item->PosY());
    right = std::max(right, item->PosX() + item->Width());
    top = std::max(top, item->PosY() + item->Height());
  }
  group->origX = left;
  group->origY = bottom;
  group->width = right - left;
  group->height = top - bottom;
  // The object must stand on the box's corner before the items are parented with their world
  // positions kept. Their offsets are then relative to that corner, and SetPosition carries them
  // along by whole cells.
  object->transform().SetPosition(CellCentre(left, bottom));

  for (LevelItem* item : built) {
    auto slot = std::find_if(group->items_.begin(), group->items_.end(),
                             [item](const TypeItems& entry) { return entry.type == item->Type(); });
    // One slot per type, in the order the types are first met, lets PasteInto hold a type's limit
    // against a single list.
    if (slot == group->items_.end()) slot = group->items_.insert(group->items_.end(), {item->Type(), {}});
    slot->items.emplace_back(item);
    item->transform().SetParent(&object->transform(), true);
    ItemSelector::Create(item->transform());
    if (LevelItemChild* child = item->Child()) ItemSelector::Create(child->transform());
  }
  // The clipboard's x and y are added to the corner: with left at 2 and a clipboard x of 10, the
  // group starts at cell 12.
  group->SetPosition(left + clipboard.x, bottom + clipboard.y);
  return group;
}

void VrelItemGroup::SetPosition(int cellX, int cellY) {
  x = cellX;
  y = cellY;
  transform().SetPosition(CellCentre(cellX, cellY));
}

bool VrelItemGroup::IsContains(int cellX, int cellY) const {
  return x <= cellX && cellX <= x + width && y <= cellY && cellY <= y + height;
}

void VrelItemGroup::PasteInto(LevelManager& level) const {
  VrelAtlas& grid = *level.Atlas();
  for (const TypeItems& entry : items_) {
    const auto n = static_cast<std::uint32_t>(entry.items.size());
    std::uint32_t k = n;
    std::uint32_t count = 0;
    std::uint32_t limit = 0;
    if (level.TryToGetLimitedItemCount(entry.type, count, limit) && count + n > limit) {
      // The number that still fits: with 5 items here, a count of 8 and a limit of 10, k is 2. The
      // comparison keeps the unsigned subtraction from wrapping when the count is already past the
      // limit.
      k = limit > count ? limit - count : 0;
    }
    std::uint32_t written = 0;
    for (const auto& handle : entry.items) {
      if (written >= k) break;
      const LevelItem* item = handle.Get();
      // An item that is gone is passed over before the count goes up, so it uses none of the
      // type's allowance.
      if (!item) continue;
      ++written;
      const int ax = item->PosX() + dx();
      const int ay = item->PosY() + dy();
      grid.FillAtlasRect(ax, ay, item->Width(), item->Height(), entry.type);
      const LevelItemChild* child = item->Child();
      if (!child) continue;
      const int cx = child->PosX() + dx();
      const int cy = child->PosY() + dy();
      // A link must start on its parent's cell and end in the grid, or no
      // item owns it and the level file cannot keep it.
      if (InGrid(grid, ax, ay) && InGrid(grid, cx, cy)) grid.SetLinkedAtlasPosition(ax, ay, AtlasPosition{cx, cy});
    }
  }
}

}  // namespace game
