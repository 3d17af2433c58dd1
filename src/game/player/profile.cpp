/*
 * Moves the player's state between the stored snapshot, the protected store and the fields of
 * PlayerData, and gives the rest of the game one place to earn and spend. Loading decodes and
 * checks the snapshot in a temporary store before the live store and then the fields take it over;
 * saving is passed on to PlayerData. Earning and spending change the fields in memory and report
 * the amount through the TrelmUtil bridge, so a caller that wants the change kept must save
 * afterwards. The service hub reaches the same state through callbacks that look up the live
 * profile on each call. Saves on pause and quit wait until firstLoad is false.
 */
#include "game/player/profile.h"

#include <chrono>
#include <fstream>

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/device_info.h"
#include "engine/storage/player_prefs.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/localization_manager.h"
#include "game/player/config_database.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/local_notification.h"
#include "game/services/plugin_manager.h"
#include "game/services/social_manager.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

// Indexed by liquid id minus 1, so the order must stay that of ids 1 to 5: id 4 reads entry 3,
// "RedLiquid". Callers check the id first.
const char* const kLiquidNames[] = {"GreenLiquid", "BlueLiquid", "BlackLiquid", "RedLiquid", "WhiteLiquid"};

// The stars key of a configured level: the key its run writes the stars under.
std::string StarsKey(const std::string& entry) { return ConfigDatabase::LevelName(entry) + "_stars"; }

}  // namespace

// PlayerData receives a reference to this profile, so it must not outlive it; the unique_ptr
// member ties the two lifetimes together.
Profile::Profile() : playerData_(std::make_unique<PlayerData>(*this)) {}
// Defined here because the header only forward-declares NotificationRequester, and destroying the
// list of unique_ptr needs the complete type.
Profile::~Profile() = default;

// The callbacks capture nothing and ask for Instance() on each call, so the link can be set before
// a profile has woken and holds no pointer that could dangle. Those that need a profile return
// nothing, fall back or do nothing while there is none.
void Profile::ConnectServices(PluginManager& hub) {
  using Prefs = ProtectedPlayerPrefs;
  hub.SetPlayerLink(PlayerLink{
      .isOnline = [] { return TimeManager::IsInternetReachable(); },
      .interstitialsShouldOpen =
          [] {
            Profile* profile = Instance();
            return profile ? profile->GetPlayerData().infiniteNoADS : PluginManager::interstitialShouldOpen();
          },
      .setInterstitialLimit =
          [](int wonLevels) {
            if (Profile* profile = Instance()) profile->GetPlayerData().interstitialLimit = wonLevels;
          },
      .now = [] { return TimeManager::Now(); },
      .unixSeconds =
          [](TimeManager::Ticks local) {
            // The zone offset is found by converting the local time once more as if it were UTC.
            // At two hours ahead, local 12:00 converts to 14:00, the difference is 2 hours, and
            // 12:00 minus 2 hours gives 10:00 UTC.
            const TimeManager::Ticks utc = local - (TimeManager::UtcToLocalTicks(local) - local);
            // Integer division drops the part of a second that is left over.
            return (utc - TimeManager::TicksUnixEpoch) / TimeManager::TicksPerSecond;
          },
      .hasProtectedKey = [](const std::string& key) { return Prefs::HasKey(key); },
      .protectedInt = [](const std::string& key, int byDefault) { return Prefs::GetInt(key, byDefault); },
      .setProtectedInt = [](const std::string& key, int value) { Prefs::SetInt(key, value); },
      .setProtectedBool = [](const std::string& key, bool value) { Prefs::SetBool(key, value); },
      .protectedLong =
          [](const std::string& key) -> std::optional<std::int64_t> {
            // Tells a missing key apart from a stored 0, which the default passed to GetLong could
            // not do.
            if (!Prefs::HasKey(key)) return std::nullopt;
            return Prefs::GetLong(key, 0);
          },
      .role =
          []() -> std::optional<PlayerRole> {
            Profile* profile = Instance();
            if (!profile) return std::nullopt;
            const PlayerData& data = profile->GetPlayerData();
            return PlayerRole{data.NickName(), data.currentLiquidLevel, data.coin(), data.reviveToken()};
          },
      .applySoundSettings =
          [] {
            if (Profile* profile = Instance()) profile->SetSound();
          },
      .notificationMoments =
          []() -> std::optional<NotificationMoments> {
            Profile* profile = Instance();
            if (!profile) return std::nullopt;
            const PlayerData& data = profile->GetPlayerData();
            // welcomeNotiTime is read from the protected store, unlike the other moments, which
            // come from memory. A missing key therefore gives 20 hours from now instead of the
            // field's initial 0.
            return NotificationMoments{
                .wantNotification = data.wantNotification,
                .firstClose = data.firstClose,
                .welcomeNotiTime = Prefs::GetLong("welcomeNotiTime", TimeManager::Now() + 20 * TimeManager::TicksPerHour),
                .nextOpening = data.nextOpening,
                .competitionTime = data.competitionTime};
          },
      .setWelcomeState =
          [](bool firstClose, std::int64_t welcomeNotiTime) {
            // Changes memory only; the new values reach the store with the next save.
            if (Profile* profile = Instance()) {
              profile->GetPlayerData().firstClose = firstClose;
              profile->GetPlayerData().welcomeNotiTime = welcomeNotiTime;
            }
          },
      .grantGift =
          [](GiftItem item, int liquidId, int count) {
            Profile* profile = Instance();
            if (!profile) return;
            // No branch saves, so the hub has to call saveLocal to keep a gift. A liquid gift adds
            // nothing when that liquid is already at capacity, because AddLiquid refuses it.
            switch (item) {
              case GiftItem::Liquid: profile->AddLiquid(liquidId, static_cast<float>(count)); break;
              case GiftItem::ReviveToken: profile->AddRevieTokken(count); break;
              case GiftItem::DNA: profile->AddDNA(count); break;
              case GiftItem::Coin: profile->AddCoin(count); break;
            }
          },
      .saveLocal =
          [] {
            if (Profile* profile = Instance()) profile->Save(false);
          },
  });
}

void Profile::OnAwake() {
  playerData_->cloudPopupstruct.synced = false;
  engine::DeviceInfo::SetKeepScreenAwake(true);
  // A second finger must not jump or press a second button.
  engine::Input::SetMultiTouchEnabled(false);
  // The language index is a plain setting, so it can be applied here, before Load has filled the
  // protected store.
  ApplyStoredLanguage();
  AdoptAudioMixer();
  // emplace leaves an existing entry alone, so of two entries with the same colour name the
  // earlier one stays and the later one is only logged.
  for (const FluidColors& entry : fluidColors) {
    if (!dictfluidColors_.emplace(entry.fColor, entry.color).second) {
      engine::Log::Error("Liquid colour ", static_cast<int>(entry.fColor), " is configured twice; the first one holds");
    }
  }
}

// A mixer that is already set is kept. SetSound calls this again because the audio configuration
// may not exist yet when the profile wakes.
void Profile::AdoptAudioMixer() {
  if (audioMixer) return;
  if (AudioConfigDatabase* config = AudioConfigDatabase::Instance()) audioMixer = config->audioMixer;
}

void Profile::SetSound() {
  AdoptAudioMixer();
  if (!audioMixer) {
    engine::Log::Warning("Profile: no audio mixer to apply the sound settings to");
    return;
  }
  auto apply = [this](const char* parameter, bool enabled) {
    if (enabled) {
      audioMixer->ClearFloat(parameter);
    } else {
      audioMixer->SetFloat(parameter, -80);
    }
  };
  apply(AudioConfigDatabase::kMusicVolume, playerData_->musicEnabled);
  apply(AudioConfigDatabase::kSoundVolume, playerData_->soundEnabled);
}

int Profile::StoredLanguageIndex(const LocalizationManager& localization) {
  // The device's language, or the first configured one when the device's is
  // not among them.
  const int deviceIndex = localization.GetLanguageIndex(SystemLanguageFromCode(engine::DeviceInfo::language()));
  const int index = engine::PlayerPrefs::GetInt(kLanguageIdKey, deviceIndex);
  // The index is a position in Languages(), so reordering that list changes what a stored number
  // means. With four languages 0 to 3 pass, while -1 or 4 falls back to the device's index.
  if (index < 0 || index >= static_cast<int>(localization.Languages().size())) {
    engine::Log::Warning("Stored language index ", index, " is not configured; using ", deviceIndex);
    return deviceIndex;
  }
  return index;
}

void Profile::ApplyStoredLanguage() {
  LocalizationManager* localization = LocalizationManager::Instance();
  // With an empty list even the fallback index would lie outside it, and the lookup below does no
  // check of its own.
  if (!localization || localization->Languages().empty()) return;
  const int index = StoredLanguageIndex(*localization);
  localization->SetLanguage(localization->Languages()[static_cast<std::size_t>(index)].Id());
}

void Profile::SetLanguage() {
  if (LocalizationManager* localization = LocalizationManager::Instance()) localization->SetLanguage(SystemLanguage::English);
}

void Profile::Start() {
  // A surplus profile that is about to destroy itself must not create a second set of requesters.
  if (!IsInstance()) return;
  notifications_.push_back(std::make_unique<ReminderNotification>());
  notifications_.push_back(std::make_unique<OnlineNotification>());
  notifications_.push_back(std::make_unique<DailyRewardNotification>());
}

void Profile::Update() {
  if (IsInstance()) playerData_->Update();
}

void Profile::OnApplicationPause(bool paused) {
  // Until firstLoad is cleared the fields may still hold their initial values, and saving them
  // would overwrite the stored progress.
  if (paused && !firstLoad && IsInstance()) Save(false);
}

void Profile::OnApplicationQuit() {
  if (!firstLoad && IsInstance()) Save(false);
}

void Profile::OnApplicationFocus(bool focused) {
  if (SocialManager* social = PluginManager::social(); social && IsInstance()) social->Login();
}

bool Profile::Save(bool cloadSave) { return playerData_->Save(cloadSave); }

bool Profile::Load() {
  auto bytes = PlayerData::StoredSnapshot();
  if (!bytes) {
    KeepDamagedData("the stored text is not Base64");
    return false;
  }
  // Decoding into a local store leaves the live store and the fields as they were when one of the
  // checks below fails.
  ProtectedStore loaded;
  if (!loaded.LoadFromByteArray(*bytes)) {
    KeepDamagedData("the stored snapshot is damaged");
    return false;
  }
  if (!PlayerData::IsPlausible(loaded)) {
    KeepDamagedData("the stored snapshot holds values out of range");
    return false;
  }
  // The live store has to be replaced first, because PlayerData::Load reads its values from there.
  // Clearing the damaged flag allows saves again.
  ProtectedPlayerPrefs::Store() = std::move(loaded);
  playerData_->SetStoredStateDamaged(false);
  playerData_->Load();
  return true;
}

void Profile::KeepDamagedData(const char* why) {
  // Set before the copy is attempted, so saves are refused even if the copy cannot be written.
  playerData_->SetStoredStateDamaged(true);
  std::string kept = "(already kept)";
  // One copy per profile is enough, as the stored text is not overwritten meanwhile. A failed
  // write leaves the flag false, so the next failed load tries again.
  if (!damagedDataKept_) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string text = engine::PlayerPrefs::GetString(PlayerData::kSnapshotKey, "");
    // The Unix seconds in the name keep copies from different runs apart, as in
    // "Data.damaged-1700000000.txt".
    const auto file = engine::Application::persistentDataPath() / ("Data.damaged-" + std::to_string(seconds) + ".txt");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a write error that shows up only then is still seen by the
    // stream test below.
    out.close();
    damagedDataKept_ = static_cast<bool>(out);
    kept = damagedDataKept_ ? file.string() : "(the copy could not be written)";
  }
  engine::Log::Error("Profile: the stored player state could not be loaded (", why, "); it stays stored untouched, ",
                     "a copy is at ", kept, ", and nothing is saved over it");
}

// Needs numberOfBlobHolders to be loaded already. A blob's position in the list is its glass
// number, which selectedBlob() relies on: 3 holders give entries 0, 1 and 2. Clearing the list
// invalidates pointers and references to earlier blobs.
void Profile::PopulateOwnedBlobsList() {
  auto& blobs = playerData_->OwnBlobs;
  blobs.clear();
  for (int i = 0; i < playerData_->numberOfBlobHolders; ++i) {
    blobs.emplace_back(i);
    blobs.back().Load();
  }
}

void Profile::CreateDefaultBlob() {
  // The mark is set both in memory and in the store, so the two agree whichever is read next.
  playerData_->alreadyAutoGeneratedDefaultBlob = true;
  ProtectedPlayerPrefs::SetBool(PlayerData::kAutoGeneratedBlobKey, true);
  BlobStruct blob(0);
  blob.recipeId = 0;
  // Without configured recipes the blob still gets recipe id 0, but its blobRecipe stays as
  // constructed.
  if (ConfigDatabase* config = ConfigDatabase::Instance(); config && !config->mRepices.empty()) {
    blob.blobRecipe = config->mRepices[0];
  }
  blob.state = HolderState::Used;
  blob.SetToMaxEnergy();
  blob.needFeed = false;
  auto& blobs = playerData_->OwnBlobs;
  // Only glass 0 is replaced; blobs in other glasses stay as they are.
  if (blobs.empty()) blobs.push_back(blob);
  else blobs[0] = blob;
  Save(false);
}

// Reads the protected store directly, and a level without a stars key counts as 0.
int Profile::CalcualteStarts(int world) const {
  ConfigDatabase* config = ConfigDatabase::Instance();
  if (!config || world < 0 || world >= static_cast<int>(config->levels.size())) return 0;
  int sum = 0;
  for (const auto& name : config->levels[static_cast<std::size_t>(world)].levelNames) {
    sum += ProtectedPlayerPrefs::GetInt(StarsKey(name), 0);
  }
  return sum;
}

void Profile::CalcualteStartsAllWorld() {
  // Reset before the configuration check, so without a configuration the total is 0 and not a
  // stale sum. Two worlds with 12 and 7 stars give 19.
  playerData_->stars = 0;
  ConfigDatabase* config = ConfigDatabase::Instance();
  if (!config) return;
  for (int w = 0; w < static_cast<int>(config->levels.size()); ++w) playerData_->stars += CalcualteStarts(w);
}

// Callers here pass flow 1 for earning and 2 for spending. Liquids share the category "Liquid" and
// differ by name, while other resources use their name for both.
void Profile::SendResource(int flow, const std::string& name, float amount, bool liquid) {
  if (TrelmUtil* bridge = TrelmUtil::Instance()) {
    bridge->SendGAEvent_Resource(flow, name, amount, liquid ? "Liquid" : name, name);
  }
}

void Profile::AddCoin(int count) {
  playerData_->SetCoin(playerData_->coin() + count);
  SendResource(1, "Coin", static_cast<float>(count), false);
}

void Profile::AddDNA(int count) {
  playerData_->SetRecipeSnippet(playerData_->recipeSnippet() + count);
  SendResource(1, "DNA", static_cast<float>(count), false);
}

void Profile::AddRevieTokken(int count) {
  playerData_->SetReviveToken(playerData_->reviveToken() + count);
  SendResource(1, "ReviveToken", static_cast<float>(count), false);
}

// Takes the whole price or nothing. With 100 coins a price of 100 leaves 0, while 120 would leave
// -20, so the balance stays and the shop opens if its callback is set.
bool Profile::UseCoin(int coin) {
  if (playerData_->coin() - coin < 0) {
    if (openShopPopup) openShopPopup(kShopCoinPage, {});
    return false;
  }
  playerData_->SetCoin(playerData_->coin() - coin);
  SendResource(2, "Coin", static_cast<float>(coin), false);
  return true;
}

void Profile::OpenVialShop(int vial) {
  if (openShopPopup) openShopPopup(kShopLiquidPage, {vial});
}

// Unlike UseCoin, a shortage only returns false and opens no shop.
bool Profile::UseDNA(int count) {
  if (playerData_->recipeSnippet() - count < 0) return false;
  playerData_->SetRecipeSnippet(playerData_->recipeSnippet() - count);
  SendResource(2, "DNA", static_cast<float>(count), false);
  return true;
}

bool Profile::UseReviveTokken(int tokken) {
  if (playerData_->reviveToken() - tokken < 0) return false;
  playerData_->SetReviveToken(playerData_->reviveToken() - tokken);
  SendResource(2, "ReviveToken", static_cast<float>(tokken), false);
  return true;
}

// Refused only when the liquid is already full; otherwise the setter caps the sum. With a capacity
// of 20, adding 5 to 18 stores 20.
bool Profile::AddLiquid(int index, float count) {
  if (!PlayerData::IsLiquidId(index)) return false;
  const float amount = playerData_->Liquid(index);
  if (amount >= playerData_->LiquidCapacity(index)) return false;
  playerData_->SetLiquidAmount(index, amount + count);
  SendResource(1, kLiquidNames[index - 1], count, true);
  return true;
}

bool Profile::UseLiquid(int index, float count) {
  // This check also rejects unknown ids, which keeps the index into kLiquidNames below within
  // range.
  if (!CheckLiquid(index, count)) return false;
  playerData_->SetLiquidAmount(index, playerData_->Liquid(index) - count);
  SendResource(2, kLiquidNames[index - 1], count, true);
  return true;
}

bool Profile::CheckLiquid(int index, float count) const {
  // The id test comes first so that Liquid is asked only for known ids. Using up the exact amount
  // is allowed, since 20 - 20 is not below 0.
  return PlayerData::IsLiquidId(index) && playerData_->Liquid(index) - count >= 0;
}

// Overwrites the amount without reporting a resource event, unlike AddLiquid and UseLiquid.
// Negative values become 0 here, and the setter limits the upper end.
void Profile::SetLiquid(int index, float count) {
  if (!PlayerData::IsLiquidId(index)) return;
  playerData_->SetLiquidAmount(index, count < 0 ? 0 : count);
}

void Profile::TimeScaler(float time) { engine::Time::SetTimeScale(time); }

// Turns negative once the competition time has passed, so callers should treat zero or less as
// ended.
TimeManager::Ticks Profile::UpdateTime() const { return playerData_->competitionTime - TimeManager::Now(); }

}  // namespace game
