/*
 * Sets the label's text and then its weight on each enable, doing nothing without a label or a
 * localization manager. The weight is written for Chinese and English and left untouched
 * otherwise.
 */
#include "game/foundation/text_localizer.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/foundation/localization_manager.h"

namespace game {

void TextLocalizer::OnEnable() {
  auto* text = GetComponent<engine::ui::Text>();
  LocalizationManager* localization = LocalizationManager::Instance();
  if (!text || !localization) return;
  if (key) text->SetText(localization->GetString(*key));
  const auto& language = localization->CurrentLanguage();
  if (localization->IsChinese()) {
    text->bold = true;
  } else if (language && language->Id() == SystemLanguage::English) {
    text->bold = false;
  }
}

}  // namespace game
