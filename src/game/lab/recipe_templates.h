#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

struct Recipe;

/// The templates every recipe names by an asset path of its own (its figure,
/// its trail), made from the recipe itself.
class RecipeTemplates {
 public:
  using Builder = std::function<engine::GameObject*(const Recipe& recipe, int recipeIndex)>;

  /// Registers a template under the path each recipe of the shipped
  /// configuration gives in `field`; a copy is built from the live
  /// configuration's recipe whose `path` member holds that path (none when
  /// no recipe does any more).
  static void Register(const char* field, std::string Recipe::*path, Builder build);
};

}  // namespace game
