/*
 * Keeps the palette's groups together with two lookups derived from them: type to template path,
 * and type to a limit and count packed into one number. Register replaces all three, so the counts
 * start again at zero. Nothing is counted automatically: callers add with IncrementLimitedType,
 * ask IsExcludedType whether a type is full, and clear the counts with ResetLimitedItems.
 */
#include "game/level/item_catalogue.h"

#include <algorithm>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace game {
namespace {

std::uint32_t Limit(std::uint64_t entry) { return static_cast<std::uint32_t>(entry >> 32); }
std::uint32_t Count(std::uint64_t entry) { return static_cast<std::uint32_t>(entry); }

}  // namespace

void ItemCatalogue::Register(std::vector<ElemGroup> groups) {
  // An entry naming a template nobody registered would break every level
  // that uses it; it leaves the catalogue, and the rest still builds.
  std::string missing;
  for (ElemGroup& group : groups) {
    std::erase_if(group.items, [&missing](const GroupItem& entry) {
      if (!entry.HasTemplate() || engine::Resources::HasTemplate(entry.ElemTemplate)) return false;
      missing += (missing.empty() ? "" : ", ") + entry.ElemTemplate;
      return true;
    });
  }
  if (!missing.empty()) engine::Log::Error("Item catalogue: no template registered for ", missing, "; left out");
  panelGroups = std::move(groups);
  itemTemplates.clear();
  limitedItems.clear();
  for (const ElemGroup& group : panelGroups) {
    for (const GroupItem& entry : group.items) {
      // A type already seen is skipped whole, so a later entry's limit is not taken even when the
      // first entry had none.
      if (!entry.HasTemplate() || itemTemplates.contains(entry.type)) continue;
      itemTemplates.emplace(entry.type, entry.ElemTemplate);
      // A limit of 3 is stored as 0x300000000, which reads back as limit 3, count 0. Unlimited
      // types get no entry, and the lookups below rely on that absence.
      if (entry.maxCount != 0) limitedItems[entry.type] = static_cast<std::uint64_t>(entry.maxCount) << 32;
    }
  }
}

std::optional<std::string_view> ItemCatalogue::GetLevelItemTemplate(ItemType type) const {
  auto it = itemTemplates.find(type);
  if (it == itemTemplates.end()) return std::nullopt;
  return it->second;
}

bool ItemCatalogue::GetCategoryAndIndex(ItemType type, int& category, int& index) const {
  for (std::size_t g = 0; g < panelGroups.size(); ++g) {
    const auto& items = panelGroups[g].items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const bool match = type == ItemType::Null ? !items[i].HasTemplate() : items[i].HasTemplate() && items[i].type == type;
      if (match) {
        category = static_cast<int>(g);
        index = static_cast<int>(i);
        return true;
      }
    }
  }
  return false;
}

bool ItemCatalogue::IsExcludedType(ItemType type) const {
  auto it = limitedItems.find(type);
  return it != limitedItems.end() && Count(it->second) >= Limit(it->second);
}

bool ItemCatalogue::TryToGetLimitedItemCount(ItemType type, std::uint32_t& count, std::uint32_t& limit) const {
  auto it = limitedItems.find(type);
  if (it == limitedItems.end()) return false;
  count = Count(it->second);
  limit = Limit(it->second);
  return true;
}

void ItemCatalogue::ResetLimitedItems() {
  // The mask clears the lower half only, so the limits survive.
  for (auto& [type, entry] : limitedItems) entry &= ~std::uint64_t{0xFFFFFFFF};
}

void ItemCatalogue::IncrementLimitedType(ItemType type, std::uint32_t by) {
  auto it = limitedItems.find(type);
  if (it == limitedItems.end()) return;
  const std::uint32_t count = Count(it->second);
  // Adding no more than the room left keeps a carry out of the limit's half: at count 0xFFFFFFFE,
  // adding 5 adds just 1.
  it->second += std::min(by, 0xFFFFFFFFu - count);
}

}  // namespace game
