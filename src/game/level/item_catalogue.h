#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/item_type.h"
#include "game/player/config_database.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

/// One entry of the editor's palette and of the level build: the template
/// whose copies become items of `type` (none for the empty entry).
struct GroupItem {
  UnlockableItems unlockType = UnlockableItems::None;
  std::string name;
  bool active = true;
  /// The editor's fill tool may use it.
  bool fillable = false;
  /// The most items of this type a level may hold; 0: no limit.
  std::uint32_t maxCount = 0;
  std::shared_ptr<engine::Sprite> previewSprite;
  /// The template's asset path, "" for none, and the type its item reports.
  std::string ElemTemplate;
  ItemType type = ItemType::Null;

  bool HasTemplate() const { return !ElemTemplate.empty(); }
};

/// One category of the palette, in display order.
struct ElemGroup {
  std::string name;
  std::vector<GroupItem> items;
};

/// The item catalogue of the level scene: which template builds each cell
/// code, and how many items of a limited type the current build holds.
class ItemCatalogue {
 public:
  /// The first template of a type wins; so does the first limit. An entry
  /// whose template is not registered is left out, with a log line.
  void Register(std::vector<ElemGroup> groups);

  const std::vector<ElemGroup>& PanelGroups() const { return panelGroups; }
  /// The template path registered for the type, or nothing; valid until
  /// the next Register.
  std::optional<std::string_view> GetLevelItemTemplate(ItemType type) const;
  /// The first entry (by group, then entry) whose template reports the type;
  /// for Null the first entry without a template. False, the outputs
  /// untouched, when none matches.
  bool GetCategoryAndIndex(ItemType type, int& category, int& index) const;

  /// Limited and at or above its limit.
  bool IsExcludedType(ItemType type) const;
  /// False for an unlimited type.
  bool TryToGetLimitedItemCount(ItemType type, std::uint32_t& count, std::uint32_t& limit) const;
  void ResetLimitedItems();
  /// Adds `by` to a limited type's count, stopping at the largest count.
  void IncrementLimitedType(ItemType type, std::uint32_t by = 1);

 private:
  std::vector<ElemGroup> panelGroups;
  std::map<ItemType, std::string> itemTemplates;
  // Upper 32 bits: the limit; lower 32 bits: the count in the current build.
  std::map<ItemType, std::uint64_t> limitedItems;
};

}  // namespace game
