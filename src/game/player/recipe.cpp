#include "game/player/recipe.h"

#include <cctype>

#include "game/player/protected_player_prefs.h"

namespace game {

std::string Recipe::LocalizedNameKey() const {
  std::string key = "ID_RECIPE_";
  for (char c : Name) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

void Recipe::Save() const { ProtectedPlayerPrefs::SetInt(Name + "_snippets", actualRecipehghfhfghfgh); }

void Recipe::Load() { actualRecipehghfhfghfgh = ProtectedPlayerPrefs::GetInt(Name + "_snippets", 0); }

}  // namespace game
