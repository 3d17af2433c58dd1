/*
 * Chooses between two logos on each enable. Without a localization manager or a current language
 * the English logo shows, and an unassigned logo is skipped.
 */
#include "game/foundation/switch_logo.h"

#include "engine/core/game_object.h"
#include "game/foundation/localization_manager.h"

namespace game {

void SwitchLogo::OnEnable() {
  LocalizationManager* localization = LocalizationManager::Instance();
  const auto* language = localization && localization->CurrentLanguage() ? &*localization->CurrentLanguage() : nullptr;
  bool chinese = language && language->Id() == SystemLanguage::ChineseSimplified;
  if (logoCHS) logoCHS->SetActive(chinese);
  if (logoEN) logoEN->SetActive(!chinese);
}

}  // namespace game
