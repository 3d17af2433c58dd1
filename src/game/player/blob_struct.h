#pragma once

#include "game/player/recipe.h"
#include "game/player/time_manager.h"

namespace game {

/// The state of one glass.
enum class HolderState { Empty = 0, CraftedButNotCreated = 1, Used = 2, None = 3, Sleep = 4 };

/// The tutorial's progress; `end` means it is over.
enum class TutorailStates {
  inGameStep1 = 0, inGameStep2 = 1, inGameStep3 = 2, inGameStep4 = 3, inGameStep5 = 4,
  laborFeed = 5, spin = 6, levelSelect = 7, laborCreator = 8, end = 9
};

/// The blob in one glass: its recipe, energy and refill time, the liquid
/// feeding needs, the trial flag and the glass's state, stored under keys
/// suffixed with the glass index.
class BlobStruct {
 public:
  BlobStruct() = default;
  explicit BlobStruct(int glass) : glassIndex(glass) {}

  /// Reads the glass's keys. A stored recipe id outside the configuration
  /// loads as an empty glass (the profile rejects such snapshots first).
  void Load();
  /// Writes "recipeId", "energy_", "nextFeedResources_", "state", "trial"
  /// and "NextEnergy_", each followed by the glass index.
  void Save() const;

  int Energy() const { return energy; }
  /// 1 for a trial blob, else the recipe's energy.
  int MaxEnergy() const { return trialBlob ? 1 : blobRecipe.Energy; }
  bool IsEnergyFull() const { return energy >= MaxEnergy(); }
  int energyDef() const { return MaxEnergy() - energy; }
  void SetToMaxEnergy() { energy = MaxEnergy(); }
  void IncreseEnergy(int value) { energy += value; }
  /// Spends `value` points: false (and no change) when there are too few.
  /// Leaving full energy starts the refill timer.
  bool DecreaseEnergy(int value);
  /// Ticks until the next point (negative when overdue).
  TimeManager::Ticks NextEnergyRemainingTime() const;
  /// One refill step: once the tutorial is over, a non-trial blob below its
  /// maximum whose due time has come gains one point, and the due time moves
  /// on by one interval from the previous due time.
  void Update(TutorailStates tutorial);

  int glassIndex = 0;
  int recipeId = 0;
  Recipe blobRecipe;
  int energy = 0;
  TimeManager::Ticks nextEnergyTime = 0;
  bool needFeed = false;
  int nextFeedResources = -1;
  bool trialBlob = false;
  HolderState state = HolderState::Empty;

 private:
  static TimeManager::Ticks Interval();
};

}  // namespace game
