#include "game/player/player_data.h"

#include <algorithm>
#include <cmath>

#include "engine/codec/base64.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/plugin_manager.h"
#include "game/services/social_manager.h"

namespace game {
namespace {

using engine::PlayerPrefs;
using Prefs = ProtectedPlayerPrefs;

bool PlainBool(const char* key, bool defValue) { return PlayerPrefs::GetInt(key, defValue ? 1 : 0) == 1; }
void SetPlainBool(const char* key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

struct Figures {
  int coin, glasses, stars, dna, onlineStars;
};

Figures ReadFigures(const ProtectedStore& store) {
  return {store.GetInt("coin", 0), store.GetInt("numberOfBlobHolders", 2), store.GetInt("stars", 0),
          store.GetInt("recipeSnippet", 0), store.GetInt("dailyPurplestar", 0)};
}

std::string FigureText(const Figures& f) {
  return std::to_string(f.stars) + "," + std::to_string(f.glasses) + "," + std::to_string(f.coin);
}

void LogFigures(const char* side, const Figures& f) {
  engine::Log::Info("CLOUD save - ", side, " ", f.stars, " - ", f.glasses, " - ", f.coin, "DNA: ", f.dna, "  ",
                    f.onlineStars);
}

}  // namespace

ProfileCloudData::ProfileCloudData(std::vector<std::uint8_t> bytes) {
  data = std::move(bytes);
  lastModifiedTimestamp = static_cast<double>(TimeManager::Now());
  description = "Player Profile";
  name = "ProfileData";
  id = saveId;
}

PlayerData::PlayerData(Profile& profile) : profile_(profile) {}

void PlayerData::SetCoin(int value) {
  if (value == coin_) return;
  coin_ = value;
  OnCoinChanged.Raise();
}

void PlayerData::SetRecipeSnippet(int value) {
  if (value == recipeSnippet_) return;
  recipeSnippet_ = value;
  OnCoinChanged.Raise();
}

void PlayerData::SetReviveToken(int value) {
  if (value == reviveToken_) return;
  reviveToken_ = value;
  OnCoinChanged.Raise();
}

void PlayerData::SetLiquidField(float& field, float capacity, float value) {
  field = std::min(value, capacity);
  LiquidChange.Raise();
}

void PlayerData::SetGreenLiquid(float value) { SetLiquidField(greenLiquid_, maxGreenLiquid, value); }
void PlayerData::SetBlueLiquid(float value) { SetLiquidField(blueLiquid_, maxBlueLiquid, value); }
void PlayerData::SetBlackLiquid(float value) { SetLiquidField(blackLiquid_, maxBlackLiquid, value); }
void PlayerData::SetRedLiquid(float value) { SetLiquidField(redLiquid_, maxRedLiquid, value); }
void PlayerData::SetWhiteLiquid(float value) { SetLiquidField(whiteLiquid_, maxWhiteLiquid, value); }

float* PlayerData::LiquidField(int id) {
  float* fields[] = {&greenLiquid_, &blueLiquid_, &blackLiquid_, &redLiquid_, &whiteLiquid_};
  return IsLiquidId(id) ? fields[id - 1] : nullptr;
}

float* PlayerData::CapacityField(int id) {
  float* fields[] = {&maxGreenLiquid, &maxBlueLiquid, &maxBlackLiquid, &maxRedLiquid, &maxWhiteLiquid};
  return IsLiquidId(id) ? fields[id - 1] : nullptr;
}

float PlayerData::Liquid(int id) const {
  float* field = const_cast<PlayerData*>(this)->LiquidField(id);
  return field ? *field : 0;
}

float PlayerData::LiquidCapacity(int id) const {
  float* field = const_cast<PlayerData*>(this)->CapacityField(id);
  return field ? *field : 0;
}

void PlayerData::SetLiquidAmount(int id, float value) {
  if (float* field = LiquidField(id)) SetLiquidField(*field, *CapacityField(id), value);
}

void PlayerData::SetSelectedBlobId(int glass) {
  selectedBlobId_ = glass;
  NewBlobSelected.Raise();
}

BlobStruct* PlayerData::GetBlobByRecipeId(int recipeId) {
  for (auto& blob : OwnBlobs) {
    if (blob.recipeId == recipeId) return &blob;
  }
  return nullptr;
}

std::optional<std::vector<std::uint8_t>> PlayerData::StoredSnapshot() {
  const std::string text = PlayerPrefs::GetString(kSnapshotKey, "");
  if (text.empty()) return std::vector<std::uint8_t>{};
  return engine::Base64::Decode(text);
}

bool PlayerData::IsPlausible(const ProtectedStore& store) {
  const int glasses = store.GetInt("numberOfBlobHolders", 3);
  if (glasses < 1 || glasses > kMaxGlasses) {
    engine::Log::Error("Player data: glass count ", glasses, " is out of range");
    return false;
  }
  const int selected = store.GetInt("selectedBlobId", 0);
  if (selected < 0 || selected >= glasses) {
    engine::Log::Error("Player data: selected glass ", selected, " is out of range");
    return false;
  }
  const ConfigDatabase* config = ConfigDatabase::Instance();
  const int recipes = config ? static_cast<int>(config->mRepices.size()) : 0;
  for (int i = 0; i < glasses; ++i) {
    const int id = store.GetInt("recipeId" + std::to_string(i), -1);
    if (id < -1 || id >= recipes) {
      engine::Log::Error("Player data: glass ", i, " holds recipe id ", id, ", not one of the ", recipes, " recipes");
      return false;
    }
  }
  return true;
}

bool PlayerData::Save(bool cloadSave) {
  if (storedStateDamaged_) {
    engine::Log::Error("Player data: not saved, the stored state could not be read and is kept as it is");
    return false;
  }
  Prefs::SetInt("coin", coin_);
  Prefs::SetInt("stars", stars);
  Prefs::SetInt("recipeSnippet", recipeSnippet_);
  Prefs::SetInt("reviveTokken", reviveToken_);
  Prefs::SetInt("dailyPurplestar", dailyPurplestar);
  Prefs::SetInt("numberOfBlobHolders", numberOfBlobHolders);
  Prefs::SetInt("selectedBlobId", selectedBlobId_);
  Prefs::SetInt("bookTutotorial", bookTutotorial);
  Prefs::SetInt("wantNotification", wantNotification ? 1 : 0);
  Prefs::SetFloat("maxGreenLiquid", maxGreenLiquid);
  Prefs::SetFloat("maxBlueLiquid", maxBlueLiquid);
  Prefs::SetFloat("maxBlackLiquid", maxBlackLiquid);
  Prefs::SetFloat("maxRedLiquid", maxRedLiquid);
  Prefs::SetFloat("maxWhiteLiquid", maxWhiteLiquid);
  Prefs::SetFloat("greenLiquid", greenLiquid_);
  Prefs::SetFloat("blueLiquid", blueLiquid_);
  Prefs::SetFloat("blackLiquid", blackLiquid_);
  Prefs::SetFloat("redLiquid", redLiquid_);
  Prefs::SetFloat("whiteLiquid", whiteLiquid_);
  Prefs::SetInt("liquidUpgradePrice", liquidUpgradePrice);
  Prefs::SetInt("currentLiquidLevel", currentLiquidLevel);
  Prefs::SetBool("rateItSupressed", rateItSupressed);
  Prefs::SetInt("DailyRewardNumber", numberPerDay);
  Prefs::SetLong("DailyReward", nextOpening);
  Prefs::SetLong("welcomeNotiTime", welcomeNotiTime);
  Prefs::SetBool("firstClose", firstClose);
  Prefs::SetBool("firstGameStart", firstStart);
  Prefs::SetBool("firstOnlineLevel", firstOnlineLevel);
  Prefs::SetBool("firstOnlineStarsPopUp", firstOnlineStarsPopUp);
  Prefs::SetString("ratedLevels", ratedLevels);
  Prefs::SetString("language", language);
  Prefs::SetBool("autoGeneratedBlob", true);
  Prefs::SetLong("lastUploadTimestamp", lastUploadTimestamp);
  Prefs::SetLong("competitionTime", competitionTime);
  Prefs::SetInt("limitDailyFreeCoin", limitDailyFreeCoin);
  Prefs::SetInt("limitDailyFreeToken", limitDailyFreeToken);
  Prefs::SetLong("freeCoinTime", freeCoinTime);
  Prefs::SetLong("freeTokenTime", freeTokenTime);
  Prefs::SetBool("infiniteNoAds", infiniteNoADS);
  Prefs::SetLong("premiumMembershipRewardDate", premiumMembershipRewardDate);
  Prefs::SetInt("tutorial", static_cast<int>(profile_.tutorialState));

  SetPlainBool("music", musicEnabled);
  SetPlainBool("sound", soundEnabled);
  SetPlainBool("quality", highQuality);
  SetPlainBool("autoSync", autoSyncEnabled);
  SetPlainBool("godMode", godMode);
  SetPlainBool("myLevelsDebug", myLevelsDebug);
  PlayerPrefs::SetString("once", once);
  PlayerPrefs::SetString("nickName", nickName);

  for (const auto& blob : OwnBlobs) blob.Save();

  std::vector<std::uint8_t> snapshot = Prefs::SaveToByteArray();
  PlayerPrefs::SetString(kSnapshotKey, engine::Base64::Encode(snapshot));

  if (cloadSave && autoSyncEnabled && PluginManager::cloudSave && TimeManager::IsInternetReachable()) {
    PluginManager::cloudSave->Save(ProfileCloudData::saveId, ProfileCloudData(std::move(snapshot)),
                                   [](const CloudSave::SaveResult& result) {
                                     if (result.success) engine::Log::Info("Cloud save success!");
                                     else engine::Log::Warning("Cloud save failed! [", result.error, "]");
                                   });
  }
  return PlayerPrefs::Save();
}

void PlayerData::Load() {
  maxGreenLiquid = Prefs::GetFloat("maxGreenLiquid", maxGreenLiquid);
  maxBlueLiquid = Prefs::GetFloat("maxBlueLiquid", maxBlueLiquid);
  maxBlackLiquid = Prefs::GetFloat("maxBlackLiquid", maxBlackLiquid);
  maxRedLiquid = Prefs::GetFloat("maxRedLiquid", maxRedLiquid);
  maxWhiteLiquid = Prefs::GetFloat("maxWhiteLiquid", maxWhiteLiquid);
  liquidUpgradePrice = Prefs::GetInt("liquidUpgradePrice", 300);
  currentLiquidLevel = Prefs::GetInt("currentLiquidLevel", 1);

  myLevelsDebug = PlainBool("myLevelsDebug", false);
  musicEnabled = PlainBool("music", true);
  godMode = PlainBool("godMode", false);
  autoSyncEnabled = PlainBool("autoSync", true);
  soundEnabled = PlainBool("sound", true);
  highQuality = PlainBool("quality", true);
  wantNotification = Prefs::GetInt("wantNotification", 1) == 1;
  language = Prefs::GetString("language", "");
  once = PlayerPrefs::GetString("once", "");
  ratedLevels = Prefs::GetString("ratedLevels", "");

  SetCoin(Prefs::GetInt("coin", 0));
  stars = Prefs::GetInt("stars", 0);
  SetRecipeSnippet(Prefs::GetInt("recipeSnippet", 10));
  dailyPurplestar = Prefs::GetInt("dailyPurplestar", 0);
  SetReviveToken(Prefs::GetInt("reviveTokken", 0));
  numberOfBlobHolders = Prefs::GetInt("numberOfBlobHolders", 3);
  bookTutotorial = Prefs::GetInt("bookTutotorial", 0);
  SetSelectedBlobId(Prefs::GetInt("selectedBlobId", 0));

  auto whole = [](float capacity) { return std::trunc(capacity); };
  auto half = [](float capacity) { return static_cast<float>(static_cast<int>(std::trunc(capacity)) / 2); };
  SetGreenLiquid(Prefs::GetFloat("greenLiquid", whole(maxGreenLiquid)));
  SetBlueLiquid(Prefs::GetFloat("blueLiquid", half(maxBlueLiquid)));
  SetBlackLiquid(Prefs::GetFloat("blackLiquid", maxBlackLiquid));
  SetRedLiquid(Prefs::GetFloat("redLiquid", half(maxRedLiquid)));
  SetWhiteLiquid(Prefs::GetFloat("whiteLiquid", half(maxWhiteLiquid)));

  const TimeManager::Ticks now = TimeManager::Now();
  nickName = PlayerPrefs::GetString("nickName", "");
  alreadyAutoGeneratedDefaultBlob = Prefs::GetBool("autoGeneratedBlob", false);
  rateItSupressed = Prefs::GetBool("rateItSupressed", false);
  limitDailyFreeCoin = Prefs::GetInt("limitDailyFreeCoin", 5);
  limitDailyFreeToken = Prefs::GetInt("limitDailyFreeToken", 3);
  freeCoinTime = Prefs::GetLong("freeCoinTime", now);
  freeTokenTime = Prefs::GetLong("freeTokenTime", now);
  numberPerDay = Prefs::GetInt("DailyRewardNumber", 0);
  nextOpening = Prefs::GetLong("DailyReward", 0);
  profile_.tutorialState = static_cast<TutorailStates>(Prefs::GetInt("tutorial", 0));
  welcomeNotiTime = Prefs::GetLong("welcomeNotiTime", now + 20 * TimeManager::TicksPerHour);
  firstClose = Prefs::GetBool("firstClose", true);
  firstStart = Prefs::GetBool("firstGameStart", false);
  firstOnlineLevel = Prefs::GetBool("firstOnlineLevel", false);
  firstOnlineStarsPopUp = Prefs::GetBool("firstOnlineStarsPopUp", false);
  lastUploadTimestamp = Prefs::GetLong("lastUploadTimestamp", 0);
  competitionTime = Prefs::GetLong("competitionTime", now + 12 * TimeManager::TicksPerHour);
  infiniteNoADS = Prefs::GetBool("infiniteNoAds", true);
  premiumMembershipRewardDate = Prefs::GetLong("premiumMembershipRewardDate", 0);

  profile_.PopulateOwnedBlobsList();
  if (!alreadyAutoGeneratedDefaultBlob) profile_.CreateDefaultBlob();
  profile_.CalcualteStartsAllWorld();
  if (ConfigDatabase* config = ConfigDatabase::Instance()) config->InitRecipes();
  if (selectedBlobId_ >= 0 && selectedBlobId_ < static_cast<int>(OwnBlobs.size())) {
    selectedBlobRecipe = OwnBlobs[static_cast<std::size_t>(selectedBlobId_)].blobRecipe;
  }
}

void PlayerData::Update() {
  for (auto& blob : OwnBlobs) blob.Update(profile_.tutorialState);
}

void PlayerData::CloudSync() {
  if (!autoSyncEnabled || !PluginManager::social || !PluginManager::social->IsLoggedIn()) return;
  CloudLoad();
}

void PlayerData::CloudLoad() {
  if (!PluginManager::cloudSave) return;
  engine::Handle<Profile> owner(&profile_);
  PluginManager::cloudSave->Load(ProfileCloudData::saveId, [owner](const CloudSave::LoadResult& result) {
    if (owner) owner->GetPlayerData().OnCloudLoaded(result);
  });
}

void PlayerData::KeepLocalState() {
  engine::Log::Info("CLOUD : UseLocal");
  if (profile_.Load()) Save(true);
}

void PlayerData::OnCloudLoaded(const CloudSave::LoadResult& result) {
  if (!result.Success() || result.data->data.empty() || !autoSyncEnabled) return KeepLocalState();
  auto localBytes = StoredSnapshot();
  ProtectedStore local, cloud;
  if (!localBytes || !local.LoadFromByteArray(*localBytes)) {
    // The local state is unreadable: the failed load has already kept it and
    // stopped saves; no choice is offered over it.
    engine::Log::Error("CLOUD : local state unreadable, cloud choice skipped");
    return;
  }
  if (!cloud.LoadFromByteArray(result.data->data) || !IsPlausible(cloud)) {
    engine::Log::Error("CLOUD : cloud snapshot unreadable");
    return KeepLocalState();
  }
  // Read both sides from loose stores: the live store keeps the local state,
  // so a save while the choice waits never mixes the two.
  const Figures l = ReadFigures(local), c = ReadFigures(cloud);
  LogFigures("local", l);
  LogFigures("cloud", c);
  if (c.stars > l.stars || (c.stars == l.stars && c.glasses > l.glasses)) {
    cloudPopupstruct.synced = true;
    cloudPopupstruct.message = {FigureText(l), FigureText(c), *result.data};
    return;
  }
  KeepLocalState();
}

void PlayerData::ResolveCloudChoice(bool useCloud) {
  cloudPopupstruct.synced = false;
  if (useCloud) {
    ProtectedStore cloud;
    if (cloud.LoadFromByteArray(cloudPopupstruct.message.data.data) && IsPlausible(cloud)) {
      ProtectedPlayerPrefs::Store() = std::move(cloud);
      storedStateDamaged_ = false;
      Load();
      Save(true);
      return;
    }
    engine::Log::Error("CLOUD : cloud snapshot unreadable, keeping the local state");
  }
  if (!useCloud) profile_.reseted = true;
  KeepLocalState();
}

}  // namespace game
