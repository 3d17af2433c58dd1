/*
 * Builds a trail object whose strip takes its colours from the recipe's look, and hands that
 * builder to RecipeTemplates so that each recipe's trail path leads to it.
 */
#include "game/lab/recipe_trail.h"

#include "engine/core/game_object.h"
#include "engine/render/trail_renderer.h"
#include "game/lab/recipe_templates.h"
#include "game/lab/ui_character_controller.h"
#include "game/player/recipe.h"
#include "game/run/blob_template.h"

namespace game {

namespace {

// Just behind the running blob's body, where its plain streak draws.
constexpr int kTrailOrder = 60;

}  // namespace

engine::GameObject* RecipeTrail::Build(const Recipe& recipe, int recipeIndex) {
  const BlobLook look = BlobLook::Of(recipe, recipeIndex);
  engine::GameObject* root = engine::GameObject::Create("RecipeTrail");
  auto* strip = root->AddComponent<engine::TrailRenderer>();
  strip->SetTime(kTime);
  // The strip narrows from 1.2 times the collider radius to nothing.
  strip->SetWidth(1.2f * BlobTemplate::kColliderRadius, 0);
  engine::Gradient colours;
  // Alpha falls from 0.6 to 0.4 at 45% of the strip and to 0 at its end, so the tail has no hard
  // edge.
  colours.keys = {{0.0f, look.body.WithAlpha(0.6f)}, {0.45f, look.accent.WithAlpha(0.4f)}, {1.0f, look.accent.WithAlpha(0)}};
  strip->SetColorGradient(std::move(colours));
  strip->SetSortingOrder(kTrailOrder);
  return root;
}

void RecipeTrail::RegisterTemplates() { RecipeTemplates::Register("trailObject", &Recipe::_trailObject, Build); }

}  // namespace game
