#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/storage/player_prefs.h"
#include "game/player/blob_struct.h"
#include "game/player/recipe.h"
#include "game/player/time_manager.h"
#include "game/services/cloud_save.h"

namespace game {

class Profile;
class ProtectedStore;

/// The profile's cloud snapshot record.
struct ProfileCloudData : CloudSaveData {
  static constexpr const char* saveId = "QOV_VREL_ProfileData";
  explicit ProfileCloudData(std::vector<std::uint8_t> bytes);
};

/// The cloud choice waiting for the player: the figures of both sides
/// ("stars,glasses,coins") and the cloud record.
struct CloudPopupStruct {
  bool synced = false;
  struct Message {
    std::string local;
    std::string cloud;
    CloudSaveData data;
  } message;
};

/// Everything the player owns and has set, loaded from and saved to the
/// protected store (and a few plain stored settings). Owned by the profile.
/// Values change in memory; the caller then saves the whole profile.
class PlayerData {
 public:
  /// The most glasses a snapshot can hold and still be read back: their
  /// records alone (six each, at least 157 bytes) fill the largest settings
  /// file the engine reads, in Base64. A larger count comes from no save.
  static constexpr int kMaxGlasses = static_cast<int>(engine::PlayerPrefs::kMaxFileBytes / 4 * 3 / 157);

  explicit PlayerData(Profile& profile);

  /// Writes every value and every owned blob into the store, keeps the
  /// store's snapshot as Base64 under the plain setting "Data" and saves the
  /// settings (written on their writer thread, see PlayerPrefs::Save); with
  /// `cloadSave`, auto-sync on and the device online, also uploads the
  /// snapshot. Refused (false, with a log line) while the stored state could
  /// not be read, so that damaged progress is never overwritten.
  bool Save(bool cloadSave);
  /// Reads every value from the store as it stands, rebuilds the owned blobs
  /// and lets the configuration load the recipes.
  void Load();
  /// Starts the cloud reconcile when auto-sync is on and the player is
  /// signed in.
  void CloudSync();
  void CloudLoad();
  /// The player's answer to the cloud choice: the cloud state or the local
  /// one is loaded and saved with upload. The caller then reloads the menu.
  void ResolveCloudChoice(bool useCloud);
  /// Once per frame: the energy refill of every owned blob.
  void Update();

  /// The snapshot kept under "Data": empty when there is none, nothing when
  /// the text is not Base64.
  static std::optional<std::vector<std::uint8_t>> StoredSnapshot();
  /// Whether a store can be loaded safely: a glass count the settings file
  /// can carry, a selected glass among them and configured recipe ids.
  static bool IsPlausible(const ProtectedStore& store);
  /// After a failed load: saves are refused until a load succeeds.
  void SetStoredStateDamaged(bool damaged) { storedStateDamaged_ = damaged; }
  bool storedStateDamaged() const { return storedStateDamaged_; }

  int coin() const { return coin_; }
  void SetCoin(int value);
  int recipeSnippet() const { return recipeSnippet_; }
  void SetRecipeSnippet(int value);
  int reviveToken() const { return reviveToken_; }
  void SetReviveToken(int value);

  float greenLiquid() const { return greenLiquid_; }
  float blueLiquid() const { return blueLiquid_; }
  float blackLiquid() const { return blackLiquid_; }
  float redLiquid() const { return redLiquid_; }
  float whiteLiquid() const { return whiteLiquid_; }
  /// Each stores the smaller of the value and the capacity, then raises
  /// `LiquidChange`.
  void SetGreenLiquid(float value);
  void SetBlueLiquid(float value);
  void SetBlackLiquid(float value);
  void SetRedLiquid(float value);
  void SetWhiteLiquid(float value);
  /// By liquid id 1..5 (green, blue, black, red, white); nothing for others.
  static bool IsLiquidId(int id) { return id >= 1 && id <= 5; }
  float Liquid(int id) const;
  float LiquidCapacity(int id) const;
  void SetLiquidAmount(int id, float value);

  int SelectedBlobId() const { return selectedBlobId_; }
  /// Raises `NewBlobSelected`.
  void SetSelectedBlobId(int glass);
  BlobStruct& selectedBlob() { return OwnBlobs.at(static_cast<std::size_t>(selectedBlobId_)); }
  /// The first owned blob of that recipe, or null.
  BlobStruct* GetBlobByRecipeId(int recipeId);
  const std::string& NickName() const { return nickName; }
  void SetNickName(std::string name) { nickName = std::move(name); }

  // Protected keys.
  int stars = 0;
  int dailyPurplestar = 0;
  int numberOfBlobHolders = 3;
  int bookTutotorial = 0;
  bool wantNotification = true;
  float maxGreenLiquid = 20, maxBlueLiquid = 20, maxBlackLiquid = 30, maxRedLiquid = 20, maxWhiteLiquid = 20;
  int liquidUpgradePrice = 300;
  int currentLiquidLevel = 1;
  bool rateItSupressed = false;
  int numberPerDay = 0;
  TimeManager::Ticks nextOpening = 0;
  TimeManager::Ticks welcomeNotiTime = 0;
  bool firstClose = true;
  bool firstStart = false;
  bool firstOnlineLevel = false;
  bool firstOnlineStarsPopUp = false;
  std::string ratedLevels;
  std::string language;
  bool alreadyAutoGeneratedDefaultBlob = false;
  TimeManager::Ticks lastUploadTimestamp = 0;
  TimeManager::Ticks competitionTime = 0;
  int limitDailyFreeCoin = 5;
  int limitDailyFreeToken = 3;
  TimeManager::Ticks freeCoinTime = 0, freeTokenTime = 0;
  bool infiniteNoADS = true;
  TimeManager::Ticks premiumMembershipRewardDate = 0;

  // Plain stored settings.
  bool musicEnabled = true, soundEnabled = true, highQuality = true, autoSyncEnabled = true;
  bool godMode = false, myLevelsDebug = false;
  std::string once;
  std::string nickName;

  // Not stored.
  std::vector<BlobStruct> OwnBlobs;
  Recipe selectedBlobRecipe;
  CloudPopupStruct cloudPopupstruct;
  int interstitialLimit = 5;
  bool gameRunning = false;
  bool returnedFromShop = false;

  /// Raised at once, inside the setter that made the change (whatever phase
  /// its caller runs in): coins, DNA or tokens changed; a liquid amount was
  /// set; the selected glass was set; energy was bought for a blob.
  engine::Sink<> OnCoinChanged() { return engine::Sink(onCoinChanged_); }
  engine::Sink<> LiquidChange() { return engine::Sink(liquidChange_); }
  engine::Sink<> NewBlobSelected() { return engine::Sink(newBlobSelected_); }
  engine::Sink<> EnergyLoaded() { return engine::Sink(energyLoaded_); }

 private:
  void OnCloudLoaded(const CloudSave::LoadResult& result);
  /// Rebuilds the store from "Data", loads and saves with upload.
  void KeepLocalState();
  float* LiquidField(int id);
  float* CapacityField(int id);
  void SetLiquidField(float& field, float capacity, float value);

  Profile& profile_;
  int coin_ = 0;
  int recipeSnippet_ = 10;
  int reviveToken_ = 0;
  float greenLiquid_ = 20, blueLiquid_ = 10, blackLiquid_ = 30, redLiquid_ = 10, whiteLiquid_ = 10;
  int selectedBlobId_ = 0;
  bool storedStateDamaged_ = false;
  engine::Event<> onCoinChanged_;
  engine::Event<> liquidChange_;
  engine::Event<> newBlobSelected_;
  engine::Event<> energyLoaded_;
};

}  // namespace game
