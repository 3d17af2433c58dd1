/*
 * Moves the player's state between memory, the protected and plain settings, and the cloud. The
 * table in Keys() drives both directions: SaveKeys reads fields through it, and LoadKeys writes
 * them back in table order, so a default may depend on a row above it. Save also packs the
 * protected store into one snapshot, which is kept locally and, when syncing is possible,
 * uploaded. A cloud load compares that local snapshot with the cloud's and either keeps the local
 * state or leaves a choice pending in cloudPopupstruct, which ResolveCloudChoice settles. Once the
 * stored state is marked damaged, Save refuses to write until a cloud snapshot has replaced it.
 */
#include "game/player/player_data.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <type_traits>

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
using Key = PlayerData::Key;
using Value = PlayerData::Value;

// The keys that the cloud figures read too.
constexpr const char* kCoin = "coin";
constexpr const char* kStars = "stars";
constexpr const char* kRecipeSnippet = "recipeSnippet";
constexpr const char* kDailyPurplestar = "dailyPurplestar";
constexpr const char* kNumberOfBlobHolders = "numberOfBlobHolders";

// Constants travel as double whatever the field's type; DefaultOf casts them back, so Is(true)
// becomes 1.0 and then true for a bool field.
constexpr Key::Default Is(double value) { return {Key::Default::Kind::Value, value}; }
constexpr Key::Default Empty() { return Is(0); }
constexpr Key::Default Current() { return {Key::Default::Kind::Current}; }
// DefaultOf cuts the hours to a whole number before adding them to the load time.
constexpr Key::Default HoursFromNow(double hours) { return {Key::Default::Kind::FromNow, hours}; }
constexpr Key::Default WholeOf(float PlayerData::*capacity) { return {Key::Default::Kind::WholeOf, 0, capacity}; }
constexpr Key::Default HalfOf(float PlayerData::*capacity) { return {Key::Default::Kind::HalfOf, 0, capacity}; }
constexpr Key::Default SameAs(float PlayerData::*capacity) { return {Key::Default::Kind::SameAs, 0, capacity}; }

// Joins several lambdas into one visitor. An overload naming an exact member type wins over the
// generic `auto` one, which is how the Profile field and the strings get their own handling.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// An int stored for a value: a bool as 1 or 0.
std::int32_t AsInt(const Value& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  return std::get<std::int32_t>(value);
}

// Expects `value` to hold the alternative that matches key.type; std::get throws on another one.
// The exception is Int, where AsInt also takes a bool.
void Store(const Key& key, const Value& value) {
  const bool plain = key.store == Key::Store::Plain;
  switch (key.type) {
    case Key::Type::Int:
      plain ? PlayerPrefs::SetInt(key.name, AsInt(value)) : Prefs::SetInt(key.name, AsInt(value));
      break;
    case Key::Type::Float:
      plain ? PlayerPrefs::SetFloat(key.name, std::get<float>(value)) : Prefs::SetFloat(key.name, std::get<float>(value));
      break;
    case Key::Type::String:
      plain ? PlayerPrefs::SetString(key.name, std::get<std::string>(value))
            : Prefs::SetString(key.name, std::get<std::string>(value));
      break;
    case Key::Type::Bool:
      // Plain on/off settings such as "music" are declared as Int rows over bool fields, so they
      // take the Int case above and don't get here.
      assert(!plain && "plain settings hold no bools");
      Prefs::SetBool(key.name, std::get<bool>(value));
      break;
    case Key::Type::Long:
      assert(!plain && "plain settings hold no longs");
      Prefs::SetLong(key.name, std::get<TimeManager::Ticks>(value));
      break;
  }
}

// The stored value, `byDefault` when it is missing; of the field's type.
Value Stored(const Key& key, const Value& byDefault) {
  const bool plain = key.store == Key::Store::Plain;
  switch (key.type) {
    case Key::Type::Int: {
      const std::int32_t n = plain ? PlayerPrefs::GetInt(key.name, AsInt(byDefault))
                                   : Prefs::GetInt(key.name, AsInt(byDefault));
      // The default carries the field's type, so it tells whether this int stands for a bool. Only
      // 1 reads as true; a stored 2 would give false. Without the conversion Write would ask the
      // value for a bool it doesn't hold.
      if (std::holds_alternative<bool>(byDefault)) return n == 1;
      return n;
    }
    case Key::Type::Float:
      return plain ? PlayerPrefs::GetFloat(key.name, std::get<float>(byDefault))
                   : Prefs::GetFloat(key.name, std::get<float>(byDefault));
    case Key::Type::String:
      return plain ? PlayerPrefs::GetString(key.name, std::get<std::string>(byDefault))
                   : Prefs::GetString(key.name, std::get<std::string>(byDefault));
    case Key::Type::Bool:
      assert(!plain && "plain settings hold no bools");
      return Prefs::GetBool(key.name, std::get<bool>(byDefault));
    case Key::Type::Long:
      assert(!plain && "plain settings hold no longs");
      return Prefs::GetLong(key.name, std::get<TimeManager::Ticks>(byDefault));
  }
  return byDefault;
}

// The few numbers by which the local and the cloud state are compared, shown and logged.
struct Figures {
  int coin, glasses, stars, dna, onlineStars;
};

Figures ReadFigures(const ProtectedStore& store) {
  return {store.GetInt(kCoin, 0), store.GetInt(kNumberOfBlobHolders, 2), store.GetInt(kStars, 0),
          store.GetInt(kRecipeSnippet, 0), store.GetInt(kDailyPurplestar, 0)};
}

// Stars, glasses, coins, in that order: 120 stars, 4 glasses and 900 coins give "120,4,900".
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
  // The time of construction, in ticks, not the time at which the upload finishes.
  lastModifiedTimestamp = static_cast<double>(TimeManager::Now());
  description = "Player Profile";
  name = "ProfileData";
  // The same id that CloudLoad asks for, so a later upload and download refer to one entry.
  id = saveId;
}

PlayerData::PlayerData(Profile& profile) : profile_(profile) {}

std::span<const Key> PlayerData::Keys() {
  using S = Key::Store;
  using T = Key::Type;
  using D = PlayerData;
  // A row holds the name, store, value type, field, default, and optionally a setter, the "save as
  // true" flag and the "was plain" flag. Row order is load order. The type must fit the field: Int
  // covers ints, plain bools and the tutorial state. A field whose change must be capped or
  // announced needs its setter here, or loading would write past it. The array is static because
  // the returned span only points at it.
  static constexpr Key kKeys[] = {
      {kCoin, S::Protected, T::Int, &D::coin_, Is(0), &D::SetCoin},
      {kStars, S::Protected, T::Int, &D::stars, Is(0)},
      {kRecipeSnippet, S::Protected, T::Int, &D::recipeSnippet_, Is(10), &D::SetRecipeSnippet},
      {"reviveTokken", S::Protected, T::Int, &D::reviveToken_, Is(0), &D::SetReviveToken},
      {kDailyPurplestar, S::Protected, T::Int, &D::dailyPurplestar, Is(0)},
      {kNumberOfBlobHolders, S::Protected, T::Int, &D::numberOfBlobHolders, Is(3)},
      {"selectedBlobId", S::Protected, T::Int, &D::selectedBlobId_, Is(0), &D::SetSelectedBlobId},
      {"bookTutotorial", S::Protected, T::Int, &D::bookTutotorial, Is(0)},
      {"wantNotification", S::Protected, T::Int, &D::wantNotification, Is(1)},
      // The capacities come before the liquids, which are capped by them.
      {"maxGreenLiquid", S::Protected, T::Float, &D::maxGreenLiquid, Current()},
      {"maxBlueLiquid", S::Protected, T::Float, &D::maxBlueLiquid, Current()},
      {"maxBlackLiquid", S::Protected, T::Float, &D::maxBlackLiquid, Current()},
      {"maxRedLiquid", S::Protected, T::Float, &D::maxRedLiquid, Current()},
      {"maxWhiteLiquid", S::Protected, T::Float, &D::maxWhiteLiquid, Current()},
      {"greenLiquid", S::Protected, T::Float, &D::greenLiquid_, WholeOf(&D::maxGreenLiquid), &D::SetGreenLiquid},
      {"blueLiquid", S::Protected, T::Float, &D::blueLiquid_, HalfOf(&D::maxBlueLiquid), &D::SetBlueLiquid},
      {"blackLiquid", S::Protected, T::Float, &D::blackLiquid_, SameAs(&D::maxBlackLiquid), &D::SetBlackLiquid},
      {"redLiquid", S::Protected, T::Float, &D::redLiquid_, HalfOf(&D::maxRedLiquid), &D::SetRedLiquid},
      {"whiteLiquid", S::Protected, T::Float, &D::whiteLiquid_, HalfOf(&D::maxWhiteLiquid), &D::SetWhiteLiquid},
      {"liquidUpgradePrice", S::Protected, T::Int, &D::liquidUpgradePrice, Is(300)},
      {"currentLiquidLevel", S::Protected, T::Int, &D::currentLiquidLevel, Is(1)},
      {"rateItSupressed", S::Protected, T::Bool, &D::rateItSupressed, Is(false)},
      {"DailyRewardNumber", S::Protected, T::Int, &D::numberPerDay, Is(0)},
      {"DailyReward", S::Protected, T::Long, &D::nextOpening, Is(0)},
      {"welcomeNotiTime", S::Protected, T::Long, &D::welcomeNotiTime, HoursFromNow(20)},
      {"firstClose", S::Protected, T::Bool, &D::firstClose, Is(true)},
      {"firstGameStart", S::Protected, T::Bool, &D::firstStart, Is(false)},
      {"firstOnlineLevel", S::Protected, T::Bool, &D::firstOnlineLevel, Is(false)},
      {"firstOnlineStarsPopUp", S::Protected, T::Bool, &D::firstOnlineStarsPopUp, Is(false)},
      {"ratedLevels", S::Protected, T::String, &D::ratedLevels, Empty()},
      {"language", S::Protected, T::String, &D::language, Empty()},
      // The first load makes the default blob, so the flag is always saved set.
      {kAutoGeneratedBlobKey, S::Protected, T::Bool, &D::alreadyAutoGeneratedDefaultBlob, Is(false), {}, true},
      {"lastUploadTimestamp", S::Protected, T::Long, &D::lastUploadTimestamp, Is(0)},
      {"competitionTime", S::Protected, T::Long, &D::competitionTime, HoursFromNow(12)},
      {"limitDailyFreeCoin", S::Protected, T::Int, &D::limitDailyFreeCoin, Is(5)},
      {"limitDailyFreeToken", S::Protected, T::Int, &D::limitDailyFreeToken, Is(3)},
      {"freeCoinTime", S::Protected, T::Long, &D::freeCoinTime, HoursFromNow(0)},
      {"freeTokenTime", S::Protected, T::Long, &D::freeTokenTime, HoursFromNow(0)},
      {"infiniteNoAds", S::Protected, T::Bool, &D::infiniteNoADS, Is(true)},
      {"premiumMembershipRewardDate", S::Protected, T::Long, &D::premiumMembershipRewardDate, Is(0)},
      {"tutorial", S::Protected, T::Int, &Profile::tutorialState, Is(0)},
      // The level server's token: a credential, so never among the plain settings.
      {"once", S::Protected, T::String, &D::once, Empty(), {}, false, true},
      {"music", S::Plain, T::Int, &D::musicEnabled, Is(true)},
      {"sound", S::Plain, T::Int, &D::soundEnabled, Is(true)},
      {"quality", S::Plain, T::Int, &D::highQuality, Is(true)},
      {"autoSync", S::Plain, T::Int, &D::autoSyncEnabled, Is(true)},
      {"godMode", S::Plain, T::Int, &D::godMode, Is(false)},
      {"myLevelsDebug", S::Plain, T::Int, &D::myLevelsDebug, Is(false)},
      {"nickName", S::Plain, T::String, &D::nickName, Empty()},
  };
  return kKeys;
}

// Wraps the field in its own type. The tutorial state lives in Profile and is an enum, so it
// travels as an int32.
Value PlayerData::Read(const Key& key) const {
  return std::visit(Overloaded{
                        [&](TutorailStates Profile::*field) { return Value(static_cast<std::int32_t>(profile_.*field)); },
                        [&](auto field) {
                          using T = std::remove_cvref_t<decltype(this->*field)>;
                          // in_place_type fixes the alternative to the field's exact type, leaving
                          // no room for an implicit conversion to choose another one.
                          return Value(std::in_place_type<T>, this->*field);
                        },
                    },
                    key.field);
}

void PlayerData::Write(const Key& key, Value value) {
  std::visit(Overloaded{
                 [&](TutorailStates Profile::*field) {
                   profile_.*field = static_cast<TutorailStates>(std::get<std::int32_t>(value));
                 },
                 [&](auto field) {
                   using T = std::remove_cvref_t<decltype(this->*field)>;
                   // Throws if the value isn't of the field's type, which is why DefaultOf and
                   // Stored both keep to that type.
                   T v = std::get<T>(std::move(value));
                   // The row's setters take an int or a float, so the lookup is compiled for those
                   // two types alone. Going through the setter caps liquids and raises the change
                   // events during a load as well.
                   if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) {
                     if (auto* setter = std::get_if<void (PlayerData::*)(T)>(&key.setter)) return (this->*(*setter))(v);
                   }
                   this->*field = std::move(v);
                 },
             },
             key.field);
}

// Must run after the rows it depends on were written, since the capacity kinds read the live
// fields.
Value PlayerData::DefaultOf(const Key& key, TimeManager::Ticks now) const {
  using Kind = Key::Default::Kind;
  const Key::Default& d = key.byDefault;
  switch (d.kind) {
    // The value already in the field stands, so a capacity missing from the store is left
    // unchanged.
    case Kind::Current: return Read(key);
    case Kind::FromNow: return now + static_cast<TimeManager::Ticks>(d.value) * TimeManager::TicksPerHour;
    case Kind::WholeOf: return std::trunc(this->*d.capacity);
    // Halves as whole numbers: a capacity of 75.5 is cut to 75, and 75 / 2 gives 37.
    case Kind::HalfOf: return static_cast<float>(static_cast<int>(std::trunc(this->*d.capacity)) / 2);
    case Kind::SameAs: return this->*d.capacity;
    case Kind::Value: break;
  }
  // A constant, in the field's type.
  return std::visit(Overloaded{
                        [&](TutorailStates Profile::*) { return Value(static_cast<std::int32_t>(d.value)); },
                        [&](std::string PlayerData::*) { return Value(std::string()); },
                        [&](auto field) {
                          using T = std::remove_cvref_t<decltype(this->*field)>;
                          return Value(std::in_place_type<T>, static_cast<T>(d.value));
                        },
                    },
                    key.field);
}

void PlayerData::SaveKeys() const {
  // A row marked savedAsTrue ignores its field. The default-blob flag is thus false on the first
  // load and true on later ones, even though the field itself isn't touched here.
  for (const Key& key : Keys()) Store(key, key.savedAsTrue ? Value(true) : Read(key));
}

void PlayerData::LoadKeys(TimeManager::Ticks now) {
  for (const Key& key : Keys()) {
    // Worked out inside the loop rather than up front, because a liquid's default needs the
    // capacity that an earlier pass has just loaded.
    Value byDefault = DefaultOf(key, now);
    // A value an older game kept among the plain settings stands in until the
    // protected store holds one; the next save drops the plain copy.
    if (key.wasPlain && key.type == Key::Type::String && !Prefs::HasKey(key.name) && PlayerPrefs::HasKey(key.name)) {
      byDefault = PlayerPrefs::GetString(key.name);
    }
    Write(key, Stored(key, byDefault));
  }
}

// Save calls this last, so a save refused for a damaged state leaves the plain copies in place for
// the next load.
void PlayerData::DropMovedPlainKeys() {
  for (const Key& key : Keys()) {
    if (key.wasPlain) PlayerPrefs::DeleteKey(key.name);
  }
}

void PlayerData::SetCoin(int value) {
  // An unchanged value raises no event.
  if (value == coin_) return;
  coin_ = value;
  onCoinChanged_.Raise();
}

void PlayerData::SetRecipeSnippet(int value) {
  if (value == recipeSnippet_) return;
  recipeSnippet_ = value;
  // Snippets and revive tokens share the coin event, so its listeners hear about all three
  // balances.
  onCoinChanged_.Raise();
}

void PlayerData::SetReviveToken(int value) {
  if (value == reviveToken_) return;
  reviveToken_ = value;
  onCoinChanged_.Raise();
}

// Caps from above only; a negative value is stored as given. The event is raised even if the
// amount stays the same.
void PlayerData::SetLiquidField(float& field, float capacity, float value) {
  field = std::min(value, capacity);
  liquidChange_.Raise();
}

void PlayerData::SetGreenLiquid(float value) { SetLiquidField(greenLiquid_, maxGreenLiquid, value); }
void PlayerData::SetBlueLiquid(float value) { SetLiquidField(blueLiquid_, maxBlueLiquid, value); }
void PlayerData::SetBlackLiquid(float value) { SetLiquidField(blackLiquid_, maxBlackLiquid, value); }
void PlayerData::SetRedLiquid(float value) { SetLiquidField(redLiquid_, maxRedLiquid, value); }
void PlayerData::SetWhiteLiquid(float value) { SetLiquidField(whiteLiquid_, maxWhiteLiquid, value); }

float* PlayerData::LiquidField(int id) {
  // Ids count from 1: id 1 is green and id 5 is white. CapacityField must list the colours in the
  // same order, because SetLiquidAmount pairs the two by id.
  float* fields[] = {&greenLiquid_, &blueLiquid_, &blackLiquid_, &redLiquid_, &whiteLiquid_};
  return IsLiquidId(id) ? fields[id - 1] : nullptr;
}

float* PlayerData::CapacityField(int id) {
  float* fields[] = {&maxGreenLiquid, &maxBlueLiquid, &maxBlackLiquid, &maxRedLiquid, &maxWhiteLiquid};
  return IsLiquidId(id) ? fields[id - 1] : nullptr;
}

float PlayerData::Liquid(int id) const {
  // The cast lets this const getter share the lookup; the field is only read through the pointer.
  // An unknown id gives 0.
  float* field = const_cast<PlayerData*>(this)->LiquidField(id);
  return field ? *field : 0;
}

float PlayerData::LiquidCapacity(int id) const {
  float* field = const_cast<PlayerData*>(this)->CapacityField(id);
  return field ? *field : 0;
}

void PlayerData::SetLiquidAmount(int id, float value) {
  // The capacity pointer needs no check of its own: both lookups test the id in the same way. An
  // unknown id is ignored without an event.
  if (float* field = LiquidField(id)) SetLiquidField(*field, *CapacityField(id), value);
}

void PlayerData::SetSelectedBlobId(int glass) {
  // Takes the index unchecked and raises the event even for the glass already selected. During a
  // load it runs before the owned blobs are populated.
  selectedBlobId_ = glass;
  newBlobSelected_.Raise();
}

// Returns the first match as a pointer to the owned element, not a copy, so changes through it
// reach OwnBlobs. Null when no glass holds the recipe.
BlobStruct* PlayerData::GetBlobByRecipeId(int recipeId) {
  for (auto& blob : OwnBlobs) {
    if (blob.recipeId == recipeId) return &blob;
  }
  return nullptr;
}

std::optional<std::vector<std::uint8_t>> PlayerData::StoredSnapshot() { return PlayerPrefs::GetBase64(kSnapshotKey); }

// Checks a store before it may become the live one: glass count, selected glass, then the recipe
// of each glass. With 3 glasses the selection must be 0 to 2.
bool PlayerData::IsPlausible(const ProtectedStore& store) {
  const int glasses = store.GetInt("numberOfBlobHolders", 3);
  if (glasses < 1 || glasses > kMaxGlasses) {
    engine::Log::Error("Player data: glass count ", glasses, " is out of range (1 to ", kMaxGlasses, ")");
    return false;
  }
  // The selected glass is read without a check all through the game.
  const int selected = store.GetInt("selectedBlobId", 0);
  if (selected < 0 || selected >= glasses) {
    engine::Log::Error("Player data: selected glass ", selected, " is not one of the ", glasses, " glasses");
    return false;
  }
  const ConfigDatabase* config = ConfigDatabase::Instance();
  // Without a configuration there are no known recipes, so a store passes only if its glasses are
  // all empty.
  const int recipes = config ? static_cast<int>(config->mRepices.size()) : 0;
  for (int i = 0; i < glasses; ++i) {
    const int id = store.GetInt("recipeId" + std::to_string(i), -1);
    // -1 marks an empty glass and is also what a missing key reads as.
    if (id < -1 || id >= recipes) {
      engine::Log::Error("Player data: glass ", i, " holds recipe id ", id, ", not one of the ", recipes, " recipes");
      return false;
    }
  }
  return true;
}

// Returns whether the local settings were written. The upload's outcome arrives later and is only
// logged.
bool PlayerData::Save(bool cloadSave) {
  if (storedStateDamaged_) {
    engine::Log::Error("Player data: not saved, the stored state could not be read and is kept as it is");
    return false;
  }
  // Fields and blobs have to reach the stores before the snapshot is taken, or it would carry the
  // previous state.
  SaveKeys();
  for (const auto& blob : OwnBlobs) blob.Save();

  std::vector<std::uint8_t> snapshot = Prefs::SaveToByteArray();
  CloudSave* cloud = PluginManager::cloudSave();
  if (cloadSave && autoSyncEnabled && cloud && TimeManager::IsInternetReachable()) {
    // The upload gets its own copy of the bytes, since the snapshot is moved into the settings
    // below.
    cloud->Save(ProfileCloudData::saveId, ProfileCloudData(snapshot),
                [](const CloudSave::SaveResult& result) {
                  if (result.success) engine::Log::Info("Cloud save success!");
                  else engine::Log::Warning("Cloud save failed! [", result.error, "]");
                });
  }
  // Kept as bytes: the settings writer makes the Base64 text off the main thread.
  PlayerPrefs::SetBase64(kSnapshotKey, std::move(snapshot));
  // Only now that the snapshot holds them, in the same write.
  DropMovedPlainKeys();
  return PlayerPrefs::Save();
}

void PlayerData::Load() {
  // Comes first: the steps below use the default-blob flag and the selected glass that it loads.
  LoadKeys(TimeManager::Now());

  profile_.PopulateOwnedBlobsList();
  if (!alreadyAutoGeneratedDefaultBlob) profile_.CreateDefaultBlob();
  profile_.CalcualteStartsAllWorld();
  if (ConfigDatabase* config = ConfigDatabase::Instance()) config->InitRecipes();
  // The index comes from storage and may not match the blobs present. Out of range,
  // selectedBlobRecipe keeps its earlier value.
  if (selectedBlobId_ >= 0 && selectedBlobId_ < static_cast<int>(OwnBlobs.size())) {
    selectedBlobRecipe = OwnBlobs[static_cast<std::size_t>(selectedBlobId_)].blobRecipe;
  }
}

void PlayerData::Update() {
  for (auto& blob : OwnBlobs) blob.Update(profile_.tutorialState);
}

void PlayerData::CloudSync() {
  SocialManager* social = PluginManager::social();
  if (!autoSyncEnabled || !social || !social->IsLoggedIn()) return;
  CloudLoad();
}

void PlayerData::CloudLoad() {
  CloudSave* cloud = PluginManager::cloudSave();
  if (!cloud) return;
  // The answer may come after the profile is gone. The callback therefore holds a handle and tests
  // it, rather than capturing `this`.
  engine::Handle<Profile> owner(&profile_);
  cloud->Load(ProfileCloudData::saveId, [owner](const CloudSave::LoadResult& result) {
    if (owner) owner->GetPlayerData().OnCloudLoaded(result);
  });
}

void PlayerData::KeepLocalState() {
  engine::Log::Info("CLOUD : UseLocal");
  // Reloads the stored state and, only if that works, saves it with upload, so that the cloud
  // catches up with this device. After a failed load nothing is written.
  if (profile_.Load()) Save(true);
}

void PlayerData::OnCloudLoaded(const CloudSave::LoadResult& result) {
  // autoSyncEnabled is tested again because the player may have switched it off while the load was
  // under way.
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
  // Stars decide, and glasses break a tie; coins are shown but don't count. Against a local 120
  // stars and 3 glasses, a cloud state of 120 and 4 is offered, while 119 and 5 is not. With both
  // equal the local state stays.
  if (c.stars > l.stars || (c.stars == l.stars && c.glasses > l.glasses)) {
    // Marks the choice as pending. The message keeps the whole cloud data, because
    // ResolveCloudChoice loads it from there once the player has answered.
    cloudPopupstruct.synced = true;
    cloudPopupstruct.message = {FigureText(l), FigureText(c), *result.data};
    return;
  }
  KeepLocalState();
}

void PlayerData::ResolveCloudChoice(bool useCloud) {
  // Cleared before anything else, so the choice is no longer pending whichever way it ends.
  cloudPopupstruct.synced = false;
  if (useCloud) {
    ProtectedStore cloud;
    // Parsed into a loose store and checked again, so the live store is replaced only by a state
    // that passes.
    if (cloud.LoadFromByteArray(cloudPopupstruct.message.data.data) && IsPlausible(cloud)) {
      ProtectedPlayerPrefs::Store() = std::move(cloud);
      // The unreadable local state has just been replaced. The flag must drop before Save below,
      // which would otherwise refuse.
      storedStateDamaged_ = false;
      // Brings the fields in line with the new store. Saving first would write the old in-memory
      // values over the cloud state just taken in.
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
