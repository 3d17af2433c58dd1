#pragma once

#include <string>

#include "game/player/recipe.h"

namespace game {

class BlobStruct;
class PlayerData;
class WordData;

/// What the menu screens read of the live profile, safe without one.
namespace menu_player {

/// The live profile's player data, or null.
PlayerData* Data();
/// The blob of the selected glass, or null when there is none.
BlobStruct* SelectedBlob();
/// The tutorial's state as a number; the end (9) without a profile.
int TutorialState();
/// The recipe of the selected glass's blob; the first configured one
/// without a blob (an empty recipe without a configuration).
Recipe SelectedRecipe();
bool TutorialOver();
/// World `world` of the configuration, or null when there is no such world.
const WordData* World(int world);
/// The stars the player holds in world `world` out of its most: "12/30".
std::string WorldStars(int world);

}  // namespace menu_player
}  // namespace game
