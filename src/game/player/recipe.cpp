/*
 * Turns a recipe's stored names and paths into texts, sprites and object copies on request,
 * keeping no result, and passes its snippet count to and from the protected store.
 */
#include "game/player/recipe.h"

#include <cctype>

#include "engine/assets/resources.h"
#include "engine/render/sprites.h"
#include "game/foundation/localization_manager.h"
#include "game/player/protected_player_prefs.h"

namespace game {

std::string Recipe::LocalizedNameKey() const {
  std::string key = "ID_RECIPE_";
  // The unsigned cast is needed because toupper is undefined for negative char values.
  for (char c : Name) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

std::string Recipe::LocalizedName() const {
  LocalizationManager* localization = LocalizationManager::Instance();
  return localization ? localization->GetString(LocalizedNameKey()) : LocalizedNameKey();
}

std::shared_ptr<engine::Sprite> Recipe::character() const {
  if (_character.empty()) return nullptr;
  std::shared_ptr<engine::Sprite> last;
  // Counts up until a cell is missing: with _0, _1 and _3 present, the result is _1, because the
  // gap ends the search.
  for (int cell = 0;; ++cell) {
    auto sprite = engine::Sprites::Find(_character + "_" + std::to_string(cell));
    if (!sprite) break;
    last = std::move(sprite);
  }
  return last ? last : engine::Sprites::Find(_character);
}

namespace {

engine::GameObject* CopyOf(const std::string& path, engine::Transform* parent) {
  if (path.empty() || !engine::Resources::HasTemplate(path)) return nullptr;
  return engine::Resources::Instantiate(path, parent);
}

}  // namespace

engine::GameObject* Recipe::trailObject(engine::Transform* parent) const { return CopyOf(_trailObject, parent); }

engine::GameObject* Recipe::UICharacter(engine::Transform* parent) const { return CopyOf(_UICharacter, parent); }

// Name is part of the key, so a renamed recipe no longer finds its saved count and loads 0.
void Recipe::Save() const { ProtectedPlayerPrefs::SetInt(Name + "_snippets", actualRecipehghfhfghfgh); }

void Recipe::Load() { actualRecipehghfhfghfgh = ProtectedPlayerPrefs::GetInt(Name + "_snippets", 0); }

}  // namespace game
