/*
 * Answers the menus' questions about the player and the configured worlds, with a fallback where
 * the profile, the configuration or an entry is absent. Data and World do the null and range
 * checks that other functions here build on. Nothing is cached, so each call looks at the current
 * state.
 */
#include "game/menus/menu_player.h"

#include "game/player/config_database.h"
#include "game/player/profile.h"

namespace game::menu_player {

PlayerData* Data() {
  Profile* profile = Profile::Instance();
  return profile ? &profile->GetPlayerData() : nullptr;
}

// The pointer leads into OwnBlobs itself, so changes reach the live data; do not keep it while
// blobs are added or removed.
BlobStruct* SelectedBlob() {
  PlayerData* data = Data();
  if (!data) return nullptr;
  const int glass = data->SelectedBlobId();
  if (glass < 0 || glass >= static_cast<int>(data->OwnBlobs.size())) return nullptr;
  return &data->OwnBlobs[static_cast<std::size_t>(glass)];
}

int TutorialState() {
  Profile* profile = Profile::Instance();
  return static_cast<int>(profile ? profile->tutorialState : TutorailStates::end);
}

Recipe SelectedRecipe() {
  if (BlobStruct* blob = SelectedBlob()) return blob->blobRecipe;
  ConfigDatabase* config = ConfigDatabase::Instance();
  return config && !config->mRepices.empty() ? config->mRepices.front() : Recipe{};
}

bool TutorialOver() { return TutorialState() == static_cast<int>(TutorailStates::end); }

const WordData* World(int world) {
  ConfigDatabase* config = ConfigDatabase::Instance();
  if (!config || world < 0 || world >= static_cast<int>(config->Levels().size())) return nullptr;
  return &config->Levels()[static_cast<std::size_t>(world)];
}

// Counts three stars a level, so 10 levels give a most of 30. An unknown world gives a most of 0.
std::string WorldStars(int world) {
  Profile* profile = Profile::Instance();
  const WordData* data = World(world);
  const int most = data ? 3 * static_cast<int>(data->LevelNames().size()) : 0;
  return std::to_string(profile ? profile->CalcualteStarts(world) : 0) + "/" + std::to_string(most);
}

}  // namespace game::menu_player
