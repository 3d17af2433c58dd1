#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

/// The liquids in mixer order; the profile's liquid id is the value plus one.
enum class mResources { Green = 0, Blue = 1, Black = 2, Red = 3, White = 4 };

/// One kind of blob. A value record: every holder keeps its own copy; the
/// configuration's array (index = recipe id) holds the live values, with the
/// player's composition and the snippets owned.
struct Recipe {
  std::string Name;
  std::string _character;    // asset path of the running blob's sprite sheet
  std::string _trailObject;  // template of the trail
  std::string _UICharacter;  // template of the figure in menus and glasses
  std::vector<mResources> neededResources;  // ascending, at least one
  int Energy = 0;                           // maximum energy of such a blob
  /// The player's composition: five amounts (green, blue, black, red, white),
  /// each followed by ",". Empty until generated or loaded.
  std::string resourcesCount;
  int maxRecipeSnippet = 0;
  int actualRecipehghfhfghfgh = 0;

  int ActualRecipeFramgnet() const { return actualRecipehghfhfghfgh; }
  void SetActualRecipeFramgnet(int count) { actualRecipehghfhfghfgh = count; }
  bool Owned() const { return actualRecipehghfhfghfgh == maxRecipeSnippet; }
  /// The localization key of the name: "ID_RECIPE_" + the name in upper case.
  std::string LocalizedNameKey() const;
  /// The name in the current language (the key itself without a
  /// localization manager).
  std::string LocalizedName() const;

  /// The running blob's sprite: the last cell of the sheet at `_character`
  /// ("<path>_0", "<path>_1", ...), else a sprite of that very name; null
  /// when there is neither.
  std::shared_ptr<engine::Sprite> character() const;
  /// A copy of the trail's template under `parent`; null when the path names
  /// no template.
  engine::GameObject* trailObject(engine::Transform* parent) const;
  /// A copy of the menu figure's template under `parent`; null when the path
  /// names no template.
  engine::GameObject* UICharacter(engine::Transform* parent) const;

  /// Stores the snippets owned under name + "_snippets"; `Load` reads them.
  void Save() const;
  void Load();
};

}  // namespace game
