/*
 * Keeps one glass's blob in the protected preferences and runs its energy timer. DecreaseEnergy
 * starts the timer when energy drops below the maximum, and repeated calls of Update pay the
 * points back one at a time.
 */
#include "game/player/blob_struct.h"

#include <string>

#include "engine/core/log.h"
#include "game/player/config_database.h"
#include "game/player/protected_player_prefs.h"

namespace game {

// Without a configuration a point takes 10 minutes.
TimeManager::Ticks BlobStruct::Interval() {
  const ConfigDatabase* config = ConfigDatabase::Instance();
  return static_cast<TimeManager::Ticks>(config ? config->nextEnergyTime : 10) * TimeManager::TicksPerMinute;
}

void BlobStruct::Load() {
  const std::string i = std::to_string(glassIndex);
  recipeId = ProtectedPlayerPrefs::GetInt("recipeId" + i, -1);
  blobRecipe = Recipe{};
  if (recipeId >= 0) {
    const ConfigDatabase* config = ConfigDatabase::Instance();
    if (config && recipeId < static_cast<int>(config->mRepices.size())) {
      blobRecipe = config->mRepices[static_cast<std::size_t>(recipeId)];
    } else {
      engine::Log::Error("Glass ", glassIndex, ": recipe id ", recipeId, " is not configured; the glass loads empty");
      recipeId = -1;
    }
  }
  // Read after the recipe, whose energy is the default for a glass with no stored value.
  energy = ProtectedPlayerPrefs::GetInt("energy_" + i, blobRecipe.Energy);
  nextEnergyTime = ProtectedPlayerPrefs::GetLong("NextEnergy_" + i, 0);
  nextFeedResources = ProtectedPlayerPrefs::GetInt("nextFeedResources_" + i, -1);
  state = static_cast<HolderState>(ProtectedPlayerPrefs::GetInt("state" + i, 0));
  trialBlob = ProtectedPlayerPrefs::GetBool("trial" + i, false);
}

void BlobStruct::Save() const {
  const std::string i = std::to_string(glassIndex);
  ProtectedPlayerPrefs::SetInt("recipeId" + i, recipeId);
  ProtectedPlayerPrefs::SetInt("energy_" + i, energy);
  ProtectedPlayerPrefs::SetInt("nextFeedResources_" + i, nextFeedResources);
  ProtectedPlayerPrefs::SetInt("state" + i, static_cast<int>(state));
  ProtectedPlayerPrefs::SetBool("trial" + i, trialBlob);
  ProtectedPlayerPrefs::SetLong("NextEnergy_" + i, nextEnergyTime);
}

bool BlobStruct::DecreaseEnergy(int value) {
  if (energy - value < 0) return false;
  // Tested before the energy changes. With a maximum of 5, going from 5 to 4 starts the timer;
  // going from 4 to 3 leaves the running one alone.
  if (energy >= MaxEnergy() && energy - value < MaxEnergy()) nextEnergyTime = TimeManager::Now() + Interval();
  energy -= value;
  return true;
}

TimeManager::Ticks BlobStruct::NextEnergyRemainingTime() const { return nextEnergyTime - TimeManager::Now(); }

void BlobStruct::Update(TutorailStates tutorial) {
  if (energy >= MaxEnergy() || tutorial != TutorailStates::end || trialBlob) return;
  if (TimeManager::Now() < nextEnergyTime) return;
  // Counts from the old due time, so waiting is not lost: with an interval of 10 minutes and a due
  // time 25 minutes past, three calls add three points and the next is due in 5 minutes.
  nextEnergyTime += Interval();
  ++energy;
}

}  // namespace game
