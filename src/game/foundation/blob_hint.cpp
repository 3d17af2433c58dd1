/*
 * Picks a random hint number and shows its localized text once, at start; without a text, a
 * localization manager or at least one hint, the text stays unchanged.
 */
#include "game/foundation/blob_hint.h"

#include <string>

#include "engine/ui/text.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/vector_extension.h"

namespace game {

void BlobHint::Start() {
  LocalizationManager* localization = LocalizationManager::Instance();
  if (!hintText || !localization || numberOfHints < 1) return;
  // The upper end of the draw is exclusive.
  int n = VectorExtension::RandomVec(glm::ivec2(1, numberOfHints + 1));
  hintText->SetText(localization->GetString("ID_BLOB_HINT_" + std::to_string(n)));
}

}  // namespace game
