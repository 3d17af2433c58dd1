#pragma once

#include "engine/core/object.h"
#include "game/items/collectible.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

/// A snippet of a recipe, shown to the player as DNA: one more recipeSnippets
/// for the run, its picture flying (a little larger) to the HUD's DNA
/// counter, and a chime.
class RecipeSnippet : public Collectible {
 public:
  ItemType Type() const override { return ItemType::RecipeSnippet; }

  /// Set by the template: its picture, which flies.
  engine::Handle<engine::SpriteRenderer> render;

 protected:
  void PickUp(GameStateController* state) override;
};

}  // namespace game
