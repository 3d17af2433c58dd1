/*
 * A pickup without a run state skips only the count; the flight, with a null sprite if the picture
 * is gone, and the sound still follow.
 */
#include "game/items/recipe_snippet.h"

#include "engine/render/sprite_renderer.h"
#include "game/foundation/audio_config_database.h"
#include "game/level/game_state_controller.h"

namespace game {

void RecipeSnippet::PickUp(GameStateController* state) {
  if (state) ++state->recipeSnippets;
  const engine::SpriteRenderer* picture = render.Get();
  FlyToHud(picture ? picture->sprite() : nullptr, FlyUpTypes::DNA);
  PlaySound(&AudioConfigDatabase::bigCandyPickUpSound);
}

}  // namespace game
