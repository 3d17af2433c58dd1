#pragma once

#include <functional>
#include <map>
#include <vector>
#include <memory>

#include "engine/core/math_types.h"
#include "engine/core/singleton_behaviour.h"
#include "game/player/blob_struct.h"
#include "game/player/player_data.h"
#include "game/player/time_manager.h"

namespace engine {
class AudioMixer;
}

namespace game {

class LocalizationManager;
class NotificationRequester;
class PluginManager;

/// The liquids' colour names, in liquid order (liquid id = value + 1).
enum class fColors { green = 0, blue = 1, black = 2, red = 3, pink = 4 };

/// One liquid's colour, as the lab tints it.
struct FluidColors {
  fColors fColor = fColors::green;
  engine::Color color;
};

/// The persistent owner of the player's data: the one way to read, save and
/// load it and to earn or spend coins, DNA, revive tokens and liquids. Lives
/// on an object of the entry scene for the app's run; a later profile
/// destroys itself. While it lives the screen never dims and only one touch
/// at a time counts. Every frame it lets the owned blobs regain energy; it
/// saves when the app goes to the background or quits, once the stored state
/// has been loaded in this run.
class Profile : public engine::SingletonBehaviour<Profile, engine::SingletonRules{
    .persistent = true, .search = engine::SingletonSearch::None}> {
 public:
  Profile();
  ~Profile() override;

  /// The live profile, or null before one has woken.
  static Profile* Instance() { return FindInstance(); }
  /// Hands the service hub what it reads of and writes to the player (see
  /// PlayerLink), when the hub is made, before its first frame.
  static void ConnectServices(PluginManager& hub);
  PlayerData& GetPlayerData() { return *playerData_; }

  /// Saves the whole player state (see PlayerData::Save).
  bool Save(bool cloadSave);
  /// Rebuilds the protected store from the stored "Data" and loads the player
  /// data. A damaged "Data" (not Base64, a damaged snapshot, a glass count,
  /// selected glass or recipe id out of range) changes nothing in memory,
  /// keeps a copy of the stored text in the data folder, logs what happened
  /// and refuses every save until a load succeeds: false.
  bool Load();
  /// One fresh record per glass, each loaded from its keys.
  void PopulateOwnedBlobsList();
  /// The first blob of an installation: recipe 0 at full energy in glass 0.
  void CreateDefaultBlob();
  /// The stored stars of the world's built-in levels, read under the keys
  /// their runs write (ConfigDatabase::LevelName followed by "_stars"); 0
  /// without configuration or for an unknown world.
  int CalcualteStarts(int world) const;
  void CalcualteStartsAllWorld();

  /// None of these saves by itself.
  void AddCoin(int count);
  void AddDNA(int count);
  void AddRevieTokken(int count);
  /// False when short; then the shop opens on its coin page.
  bool UseCoin(int coin);
  bool UseDNA(int count);
  bool UseReviveTokken(int tokken);
  /// Liquid ids 1..5 (green, blue, black, red, white); other ids are refused.
  bool AddLiquid(int index, float count);
  bool UseLiquid(int index, float count);
  bool CheckLiquid(int index, float count) const;
  void SetLiquid(int index, float count);

  /// The engine's time scale: the game's pause switch.
  void TimeScaler(float time);
  /// Applies the music and sound settings to the mixer: "MusicVolume" and
  /// "SoundVolume" are cleared (back to the mixer's own level) when on and
  /// set to -80 dB when off.
  void SetSound();
  /// Switches the texts to English (bound to a control).
  void SetLanguage();
  /// Ticks left until the competition period ends.
  TimeManager::Ticks UpdateTime() const;

  TutorailStates tutorialState = TutorailStates::inGameStep1;
  /// True until the first menu hub has loaded the stored state in this run.
  bool firstLoad = true;
  bool reseted = false;
  /// The game's mixer; when unset, the audio configuration's is taken on
  /// creation or at the first SetSound.
  std::shared_ptr<engine::AudioMixer> audioMixer;
  /// The shop's pages the profile opens: coins when a purchase is short,
  /// liquids for `OpenVialShop`.
  static constexpr int kShopCoinPage = 0;
  static constexpr int kShopLiquidPage = 11;
  /// Opens "Shop Popup" on a page (closing it first when it is open), with
  /// the liquid ids the liquid page offers; set by the shop.
  std::function<void(int page, std::vector<int> liquids)> openShopPopup;
  /// Opens the shop's liquid page for one liquid (bound to the lab's controls).
  void OpenVialShop(int vial);

  /// The plain stored setting of the chosen language's index.
  static constexpr const char* kLanguageIdKey = "languageID";
  /// The language index stored under "languageID"; the device language's
  /// index when none is stored or the stored one is not configured.
  static int StoredLanguageIndex(const LocalizationManager& localization);

  /// The liquids' shades, in liquid order (ids 1 to 5), as every screen
  /// shows them.
  static constexpr engine::Color kLiquidColors[5] = {
      engine::Color::FromHex(0x5CCB4E), engine::Color::FromHex(0x3FA4F0), engine::Color::FromHex(0x2E2B3A),
      engine::Color::FromHex(0xF0485A), engine::Color::FromHex(0xF6F4F8)};
  /// The liquids' colours; the lookup below is built from it when the
  /// profile is made.
  std::vector<FluidColors> fluidColors = {{fColors::green, kLiquidColors[0]},
                                          {fColors::blue, kLiquidColors[1]},
                                          {fColors::black, kLiquidColors[2]},
                                          {fColors::red, kLiquidColors[3]},
                                          {fColors::pink, kLiquidColors[4]}};
  const std::map<fColors, engine::Color>& DictfluidColors() const { return dictfluidColors_; }

 protected:
  void OnAwake() override;
  /// Makes the reminder, competition and daily crate notification requesters.
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnApplicationFocus(bool focused) override;

 private:
  /// The language stored under "languageID", by default the device's.
  void ApplyStoredLanguage();
  void AdoptAudioMixer();
  void KeepDamagedData(const char* why);
  void SendResource(int flow, const std::string& name, float amount, bool liquid);

  std::unique_ptr<PlayerData> playerData_;
  std::vector<std::unique_ptr<NotificationRequester>> notifications_;
  std::map<fColors, engine::Color> dictfluidColors_;
  bool damagedDataKept_ = false;
};

}  // namespace game
