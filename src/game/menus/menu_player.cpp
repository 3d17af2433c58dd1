#include "game/menus/menu_player.h"

#include "game/player/config_database.h"
#include "game/player/profile.h"

namespace game::menu_player {

PlayerData* Data() {
  Profile* profile = Profile::Instance();
  return profile ? &profile->GetPlayerData() : nullptr;
}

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

}  // namespace game::menu_player
