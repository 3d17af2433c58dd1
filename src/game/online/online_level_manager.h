#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/singleton_behaviour.h"
#include "engine/net/http_client.h"
#include "game/online/level_server_protocol.h"
#include "game/online/level_server_settings.h"
#include "game/online/map_data_struct.h"

namespace game {

/// The game's client of the level server, for the whole run of the app: the
/// top and daily best lists, downloads of levels into the data folder,
/// uploads of own levels and the daily upload of the player's ratings.
///
/// Every request finishes once with its own result, on the main thread at a
/// later frame start (never inside the call that started it): a refused
/// argument, a network error, an error status, a time-out or an answer that
/// cannot be read all report failure. Only the client's own destruction drops
/// the callbacks of requests still under way.
///
/// What comes from the server is held to OnlineLevelRules before anything is
/// written: a downloaded level is stored only under a level code and a name
/// that can name a file in the data folder, when its bytes read as a level
/// (inflation bounded) and are those of its code. The server's token "once"
/// lives in the protected store with the player data and is never logged.
///
/// The first client to wake is kept (and survives scene loads); a later one
/// destroys its object before it asks anything.
class OnlineLevelManager
    : public engine::SingletonBehaviour<OnlineLevelManager, engine::SingletonRules{.persistent = true}> {
 public:
  static constexpr const char* kTemplateName = "OnlineLevelManager";
  /// Protected keys of a stored level, after its code.
  static constexpr const char* kDownloadedSuffix = "_downloaded";
  static constexpr const char* kNameSuffix = "_name";
  static constexpr const char* kBySuffix = "_by";
  static constexpr const char* kScoreSuffix = "_score";
  static constexpr std::size_t kMaxDailyRecords = 10;

  using DownloadResults = std::function<void(bool success)>;
  /// Success, and the answer's text or why it failed.
  using Response = std::function<void(bool success, const std::string& text)>;

  static OnlineLevelManager* Instance() { return FindInstance(); }
  /// Registers the "OnlineLevelManager" template: an object with the client.
  static void RegisterTemplate();

  /// The lists as fetched so far; each level once (by its data).
  const std::vector<MapDataStruct>& TopLevels() const { return topLevels_; }
  const std::vector<MapDataStruct>& DailyBestLevels() const { return dailyBestLevels_; }
  /// Raised when a list fetch has ended, whatever its result (the menu hubs
  /// refresh their online button), at frame start.
  engine::Sink<> OnListsFetched() { return engine::Sink(onListsFetched_); }

  /// Fetches both lists. Readable new records are appended, each level once
  /// by its data; records the rules refuse are skipped. A daily best record
  /// (the first kMaxDailyRecords of an answer) is stored as a level file and
  /// listed only when stored; a top list record is checked field by field
  /// and its level when it is downloaded.
  void GetOnlineLevels() { GetLevels({}); }
  void GetLevels(DownloadResults completion);
  /// Downloads and stores the level of the record's code; `results` (may be
  /// empty) gets whether it was stored.
  void DownloadOnlineLevel(const MapDataStruct& level, DownloadResults results);
  /// The same for the top list's record at `index`; false for an index
  /// outside the list.
  void DownloadTopLevel(int index, DownloadResults results);
  /// A scanned level's download, behind "Blocker Popup" while it runs:
  /// `response` gets true and the answer's text once the level is stored, or
  /// false and why not. An id that is not a level code is refused unsent.
  void DownloadLevel(std::string levelID, Response response);
  /// Writes the level file (data folder, name + ";" + code + ".bytes") and
  /// then its protected keys. `base64LevelData` off takes `data` as
  /// ISO-8859-1 bytes. False, logged, with nothing written, for a record the
  /// rules refuse or a failed write.
  bool SaveOnlineLevelToLocal(const MapDataStruct& level, bool base64LevelData);
  /// Uploads a local level file: an own one when `id` is empty, else the
  /// downloaded one of that code. Its code is taken over the very bytes sent.
  /// `done` gets the answer's message (not its token), or why it failed.
  /// Returns that code, or nothing (logged, nothing sent, `done` not called)
  /// for a name or id the rules refuse, a missing or unreadable file, or a
  /// file that is not a level.
  std::optional<std::string> UploadLevelDataByNames(std::string_view levelName, std::string_view id,
                                                    Response done = {});
  /// Uploads the stored downloaded levels of these codes in one body; false
  /// (nothing sent) when none of them is stored.
  bool UploadLevelDataByID(std::span<const std::string> levelsID, Response done = {});
  /// The daily statistics upload: at most once a day by the game clock, the
  /// waiting ratings sorted by id (an empty list still fetches a token).
  /// Unreadable ratings are dropped; the sent ones leave the record only when
  /// the server took them, ratings added meanwhile stay. False when nothing
  /// was sent (not due, already under way, no profile).
  bool UploadPlayedLevelsStat();
  /// Posts these ratings; a token in a readable answer replaces the stored
  /// one and the profile is saved.
  void UploadPlayedLevelStat(std::vector<LevelStatData> levelStats, Response done = {});
  /// The player's rating of a downloaded level: stored under its code +
  /// "_score" and added to the ratings waiting for upload. False for a code
  /// or score the rules refuse, or without a profile.
  static bool RateLevel(std::string_view levelId, int score);

  const LevelServerSettings& settings() const { return settings_; }
  /// Where later requests go (set from the stored settings at wake-up).
  void SetSettings(LevelServerSettings settings) { settings_ = std::move(settings); }
  std::size_t pendingRequests() const;

 protected:
  void OnAwake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  using AnswerHandler = std::function<void(engine::HttpResponse&)>;

  /// Sends unless offline by the setting; a refusal is reported through
  /// `onAnswer` at the next frame start, as a failed request would be.
  void Send(engine::HttpRequest request, AnswerHandler onAnswer);
  void Post(std::string body, Response done);
  /// Reports a failure of a request that was never sent, at frame start.
  void Refuse(std::function<void()> report);
  void TakeLists(const TopListAnswer& answer);
  void OnStatsAnswer(const std::vector<LevelStatData>& sent, const std::string& text);
  /// A listed or downloaded record, with its code settled: the asked one.
  bool StoreDownloaded(std::optional<MapDataStruct> record, const std::string& askedId);
  std::string Once() const;
  std::string Author() const;

  std::vector<MapDataStruct> topLevels_;
  std::vector<MapDataStruct> dailyBestLevels_;
  LevelServerSettings settings_;
  std::vector<engine::HttpRequestHandle> requests_;
  bool statsUploadRunning_ = false;
  engine::Event<> onListsFetched_;
};

}  // namespace game
