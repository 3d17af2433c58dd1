/*
 * Writes a limited item's count and limit to a text on each update, read from the level manager,
 * while SetType switches the whole object on or off.
 */
#include "game/editor/limited_item_counter.h"

#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/level/level_manager.h"

namespace game {

void LimitedItemCounter::Awake() {
  if (!textRenderer) textRenderer = gameObject().GetComponentInChildren<engine::ui::Text>(true);
}

void LimitedItemCounter::SetType(ItemType type) {
  type_ = type;
  gameObject().SetActive(type != ItemType::Null);
}

void LimitedItemCounter::Update() {
  engine::ui::Text* text = textRenderer.Get();
  const LevelManager* level = LevelManager::Instance();
  if (type_ == ItemType::Null || !text || !level) return;
  std::uint32_t count = 0;
  std::uint32_t limit = 0;
  // When the level has no count for this type, the last text stays.
  if (level->TryToGetLimitedItemCount(type_, count, limit)) text->SetText(std::to_string(count) + "/" + std::to_string(limit));
}

}  // namespace game
