#pragma once

#include <string>
#include <vector>

#include "game/level/item_catalogue.h"

namespace game {

/// The level scene's item catalogue: the editor palette's categories in
/// display order, each entry naming the template that builds its cell code.
std::vector<ElemGroup> LevelItemCatalogue();

/// The asset path of the template of an item kind, "Items/" + its name.
std::string ItemTemplatePath(const std::string& name);

/// Registers the template of every level item (once, at start-up).
void RegisterItemTemplates();

}  // namespace game
