/*
 * Fills the Text component beside the label with its translation, and offers a static lookup that
 * falls back to the key itself.
 */
#include "game/menus/localized_label.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/foundation/localization_manager.h"

namespace game {

void LocalizedLabel::Refresh() {
  auto* text = GetComponent<engine::ui::Text>();
  LocalizationManager* localization = LocalizationManager::Instance();
  if (!text || !localization) return;
  // An empty key leaves the present text alone, so such a label only has its boldness updated.
  if (!key.empty()) text->SetText(localization->GetString(key));
  text->bold = bold || localization->IsChinese();
}

std::string LocalizedLabel::Text(const char* key) {
  LocalizationManager* localization = LocalizationManager::Instance();
  return localization ? localization->GetString(key) : key;
}

void LocalizedLabel::RefreshAll(engine::GameObject& root) {
  for (LocalizedLabel* label : root.GetComponentsInChildren<LocalizedLabel>(true)) label->Refresh();
}

}  // namespace game
