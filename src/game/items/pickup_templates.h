#pragma once

#include "game/items/game_play_modifier_pick_up.h"

namespace game {

/// What one pickup's template is made of.
struct PickupTemplate {
  enum class Kind { Modifier, Coin, Vial, RecipeSnippet, Blueprint };
  /// The catalogue's entry name; the template is ItemTemplatePath(name).
  const char* name;
  Kind kind;
  int vialId = 0;
  GamePlayModifierPickUp::GamePlayModifierPickUpTypes modifier =
      GamePlayModifierPickUp::GamePlayModifierPickUpTypes::AntiGravity;
};

/// Registers the templates of the modifier pickups and the collectibles of
/// the catalogue, and the fly-up layer's (once, at start-up).
void RegisterPickupTemplates();
/// Registers one pickup's template. An item that would have no cell code (a
/// vial id outside 0..4, a light-speed pickup) is left unregistered with one
/// log line, so the catalogue leaves its entry out and builds the rest.
bool RegisterPickupTemplate(const PickupTemplate& pickup);

}  // namespace game
