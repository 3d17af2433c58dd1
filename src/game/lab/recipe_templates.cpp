/*
 * Reads the asset paths from the shipped configuration and registers a template for each, leaving
 * the choice of recipe to the moment a copy is made.
 */
#include "game/lab/recipe_templates.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "game/player/config_database.h"
#include "game/player/recipe.h"

namespace game {

void RecipeTemplates::Register(const char* field, std::string Recipe::*path, Builder build) {
  std::optional<nlohmann::json> shipped = engine::Resources::LoadJson(ConfigDatabase::kAssetPath);
  if (!shipped || !shipped->contains("recipes") || !shipped->at("recipes").is_array()) return;
  for (const nlohmann::json& entry : shipped->at("recipes")) {
    if (!entry.is_object() || !entry.contains(field) || !entry.at(field).is_string()) continue;
    const std::string asset = entry.at(field).get<std::string>();
    if (asset.empty()) continue;
    // The path is the key, not the position in the shipped list, so the live list may be in
    // another order. The builder gets the live index, and when two recipes share a path the first
    // one is used.
    engine::Resources::RegisterTemplate(asset, [asset, path, build]() -> engine::GameObject* {
      ConfigDatabase* config = ConfigDatabase::Instance();
      if (!config) return nullptr;
      for (std::size_t i = 0; i < config->mRepices.size(); ++i) {
        if (config->mRepices[i].*path == asset) return build(config->mRepices[i], static_cast<int>(i));
      }
      return nullptr;
    });
  }
}

}  // namespace game
