/*
 * Talks to the level server: fetches the level lists, downloads and stores levels, and uploads
 * levels and ratings. Each request goes through Send, which adds the timeout, keeps the request so
 * it can be cancelled, and drops answers that arrive after this object is gone. Level data is
 * checked by OnlineLevelRules both before it is written to disk and before it is uploaded. Ratings
 * collect in the player data through RateLevel and go out in one batch, whose answer brings the
 * token that later uploads carry.
 */
#include "game/online/online_level_manager.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/codec/base64.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/net/main_thread_queue.h"
#include "engine/net/reachability.h"
#include "engine/storage/atomic_file.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/screen_ids.h"
#include "game/level/level_byte_converter.h"
#include "game/level/level_manager.h"
#include "game/online/online_level_rules.h"
#include "game/online/rated_levels.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/player/time_manager.h"

namespace game {
namespace {

using Rules = OnlineLevelRules;
// Shortest time between two uploads of the ratings.
constexpr TimeManager::Ticks kTicksPerDay = 24 * TimeManager::TicksPerHour;

// A response that never reached the server has an error text, which goes first; otherwise the
// status is named, as in "HTTP status 404".
std::string FailureText(const engine::HttpResponse& response) {
  if (!response.error.empty()) return response.error;
  return "HTTP status " + std::to_string(response.statusCode);
}

void ShowBlocker(bool show) {
  GuiPanelManager* panels = GuiPanelManager::Instance();
  if (!panels) return;
  if (show)
    panels->OpenPopup(ScreenIds::kBlockerPopup);
  else
    panels->ClosePopup(ScreenIds::kBlockerPopup);
}

// Null while there is no profile. Callers ask again in each answer handler instead of keeping the
// pointer across a request.
PlayerData* Data() {
  Profile* profile = Profile::Instance();
  return profile ? &profile->GetPlayerData() : nullptr;
}

void SaveProfile() {
  if (Profile* profile = Profile::Instance()) profile->Save(false);
}

}  // namespace

void OnlineLevelManager::RegisterTemplate() {
  engine::Resources::RegisterTemplate(kTemplateName, [] {
    engine::GameObject* object = engine::GameObject::Create(kTemplateName);
    object->AddComponent<OnlineLevelManager>();
    return object;
  });
}

// The settings must be read before GetLevels, which takes its address and timeout from them. The
// empty completion is allowed: GetLevels tests it before the call.
void OnlineLevelManager::OnAwake() {
  settings_ = LevelServerSettings::FromStoredSettings();
  // The hubs test the connection before they ask; the first fetch does not.
  GetLevels({});
}

// Tries at every start; UploadPlayedLevelsStat itself decides whether a day has passed.
void OnlineLevelManager::Start() { UploadPlayedLevelsStat(); }

void OnlineLevelManager::OnDestroy() {
  for (auto& request : requests_) request.Cancel();
  requests_.clear();
}

// Counts only the unanswered ones, because finished requests stay in requests_ until the next Send
// clears them out.
std::size_t OnlineLevelManager::pendingRequests() const {
  return static_cast<std::size_t>(
      std::count_if(requests_.begin(), requests_.end(), [](const auto& r) { return r.IsPending(); }));
}

// Reports a refusal through the main thread queue instead of at once. The caller's callback
// therefore never runs inside the call that was refused, just as with a real request, and it is
// dropped if this object is gone by then.
void OnlineLevelManager::Refuse(std::function<void()> report) {
  engine::Handle<OnlineLevelManager> self(this);
  engine::MainThreadQueue::Current().Post([self, report = std::move(report)] {
    if (self) report();
  });
}

// Both ways out of here test the handle before they call onAnswer. That is what lets the callers
// capture a bare `this` in their handlers; a handler passed on by another route would need its own
// test.
void OnlineLevelManager::Send(engine::HttpRequest request, AnswerHandler onAnswer) {
  std::erase_if(requests_, [](const auto& r) { return !r.IsPending(); });
  if (engine::Reachability::isForcedOffline()) {
    // Being offline by setting is reported as an ordinary failed response, so callers need no
    // separate case for it.
    return Refuse([onAnswer = std::move(onAnswer)] {
      engine::HttpResponse offline;
      offline.error = "offline by the setting \"" + std::string(engine::Reachability::kForceOfflineKey) + "\"";
      onAnswer(offline);
    });
  }
  request.timeoutSeconds = settings_.timeoutSeconds;
  engine::Handle<OnlineLevelManager> self(this);
  requests_.push_back(engine::HttpClient::Current().Send(
      std::move(request), [self, onAnswer = std::move(onAnswer)](engine::HttpResponse& response) {
        if (self) onAnswer(response);
      }));
}

// Sends a JSON body to the upload port. `done` gets the answer's text on success and the failure
// text otherwise; it may be empty.
void OnlineLevelManager::Post(std::string body, Response done) {
  engine::HttpRequest request;
  request.method = engine::HttpMethod::Post;
  request.url = settings_.UploadUrl();
  request.body = std::move(body);
  request.contentType = "application/json; charset=utf-8";
  // 65,536 bytes, enough for a short message or token; list and level downloads set limits of
  // their own.
  request.maxResponseBytes = 64u << 10;
  // The body carries the token: only its size goes into the log.
  engine::Log::Info("Level server: posting ", request.body.size(), " bytes to ", request.url);
  Send(std::move(request), [done = std::move(done)](engine::HttpResponse& response) {
    if (!response.ok()) {
      engine::Log::Warning("Level server: upload failed: ", FailureText(response));
      if (done) done(false, FailureText(response));
      return;
    }
    if (done) done(true, response.text());
  });
}

// `completion` gets true once the answer could be read, even if some of its entries were refused.
// The lists are filled before it is called, and the event is raised last, after failures too, so
// listeners must not take it as a sign of new levels.
void OnlineLevelManager::GetLevels(DownloadResults completion) {
  engine::HttpRequest request;
  request.url = settings_.TopListUrl();
  request.maxResponseBytes = LevelServerProtocol::kMaxListAnswerBytes;
  Send(std::move(request), [this, completion = std::move(completion)](engine::HttpResponse& response) {
    bool success = false;
    if (!response.ok()) {
      engine::Log::Warning("Level server: no level lists: ", FailureText(response));
    } else if (auto answer = LevelServerProtocol::ReadTopList(response.text())) {
      TakeLists(*answer);
      success = true;
    } else {
      engine::Log::Error("Level server: the level lists' answer is no list answer (", Rules::ForLog(response.text()),
                         ")");
    }
    if (completion) completion(success);
    onListsFetched_.Raise();
  });
}

// Adds to the lists held so far instead of replacing them, so a repeated fetch brings in only new
// records. Daily levels come with their data and must be stored on disk to be listed; top levels
// are only checked here and are downloaded when asked for.
void OnlineLevelManager::TakeLists(const TopListAnswer& answer) {
  std::size_t refused = answer.skipped;
  auto listed = [](const std::vector<MapDataStruct>& list, const MapDataStruct& m) {
    // Two records are the same level when their data match, whatever their ids and names.
    return std::any_of(list.begin(), list.end(), [&](const MapDataStruct& l) { return l.data == m.data; });
  };
  std::size_t daily = 0;
  for (const MapDataStruct& m : answer.daily3) {
    // Each is inflated and written: a long list costs no more than a few.
    if (++daily > kMaxDailyRecords) {
      ++refused;
      // Goes on instead of stopping, so that the warning at the end counts every surplus record.
      continue;
    }
    if (listed(dailyBestLevels_, m)) continue;
    if (SaveOnlineLevelToLocal(m, true))
      dailyBestLevels_.push_back(m);
    else
      ++refused;
  }
  for (const MapDataStruct& m : answer.maptop) {
    if (listed(topLevels_, m)) continue;
    std::string why;
    if (Rules::CheckListedLevel(m._id, m.name, m.by, m.data.size(), why)) {
      topLevels_.push_back(m);
    } else {
      ++refused;
      engine::Log::Error("Level server: top list entry '", Rules::ForLog(m.name), "' refused: ", why);
    }
  }
  if (refused > 0) engine::Log::Warning("Level server: ", refused, " list entries skipped");
}

// Takes the record of an answer and the code it was asked with. A record without an id is accepted
// and gets the asked code; one with a different id is refused. The data must be Base64.
bool OnlineLevelManager::StoreDownloaded(std::optional<MapDataStruct> record, const std::string& askedId) {
  if (!record) {
    engine::Log::Error("Level server: the answer for level ", askedId, " is no level record");
    return false;
  }
  // The file is named with the code that was asked for; an answer for
  // another level is not taken in its place.
  if (!record->_id.empty() && record->_id != askedId) {
    engine::Log::Error("Level server: asked for level ", askedId, ", got ", Rules::ForLog(record->_id));
    return false;
  }
  record->_id = askedId;
  return SaveOnlineLevelToLocal(*record, true);
}

void OnlineLevelManager::DownloadOnlineLevel(const MapDataStruct& level, DownloadResults results) {
  // Copied because `level` may be an element of topLevels_, which can grow and move before the
  // answer arrives.
  std::string id = level._id;
  // Checked before the address is built, since the id becomes part of the path.
  if (!Rules::IsLevelCode(id)) {
    engine::Log::Error("Level server: '", Rules::ForLog(id), "' is no level code; nothing downloaded");
    return Refuse([results = std::move(results)] {
      if (results) results(false);
    });
  }
  engine::HttpRequest request;
  request.url = settings_.LevelUrl(id);
  request.maxResponseBytes = LevelServerProtocol::MaxLevelAnswerBytes();
  Send(std::move(request), [this, id, results = std::move(results)](engine::HttpResponse& response) {
    bool stored = false;
    if (!response.ok())
      engine::Log::Warning("Level server: level ", id, " not downloaded: ", FailureText(response));
    else
      stored = StoreDownloaded(LevelServerProtocol::ReadMapData(response.text()), id);
    if (results) results(stored);
  });
}

void OnlineLevelManager::DownloadTopLevel(int index, DownloadResults results) {
  // The index counts from 0. A bad one is answered with false through the queue, the same way as a
  // failed download.
  if (index < 0 || static_cast<std::size_t>(index) >= topLevels_.size()) {
    return Refuse([results = std::move(results)] {
      if (results) results(false);
    });
  }
  DownloadOnlineLevel(topLevels_[static_cast<std::size_t>(index)], std::move(results));
}

// Like DownloadOnlineLevel, but for a code without a list entry: it covers the screen with the
// blocker and hands the answer's text to the caller, or the reason for the failure.
void OnlineLevelManager::DownloadLevel(std::string levelID, Response response) {
  if (!Rules::IsLevelCode(levelID)) {
    engine::Log::Error("Level server: '", Rules::ForLog(levelID), "' is no level code; nothing downloaded");
    return Refuse([response = std::move(response)] {
      if (response) response(false, "not a level code");
    });
  }
  // Opened only after the code has passed, because the refusal above has no answer handler that
  // would close it.
  ShowBlocker(true);
  engine::HttpRequest request;
  request.url = settings_.LevelUrl(levelID);
  request.maxResponseBytes = LevelServerProtocol::MaxLevelAnswerBytes();
  Send(std::move(request), [this, levelID, response = std::move(response)](engine::HttpResponse& answer) {
    // Comes before the checks so that success, failure and the offline case all close the blocker.
    ShowBlocker(false);
    if (!answer.ok()) {
      engine::Log::Warning("Level server: level ", levelID, " not downloaded: ", FailureText(answer));
      if (response) response(false, FailureText(answer));
      return;
    }
    std::string text = answer.text();
    const bool stored = StoreDownloaded(LevelServerProtocol::ReadMapData(text), levelID);
    if (response) response(stored, stored ? text : std::string("the level was refused"));
  });
}

// Checks a level and writes it to the data folder as "name;id". With base64LevelData the data is
// decoded by the check itself; otherwise it is turned into Latin-1 bytes first. In both cases
// `bytes` is set only if the rules accept the level.
bool OnlineLevelManager::SaveOnlineLevelToLocal(const MapDataStruct& level, bool base64LevelData) {
  std::string why;
  std::optional<std::vector<std::uint8_t>> bytes;
  if (base64LevelData) {
    bytes = Rules::CheckSharedLevel(level._id, level.name, level.by, level.data, why);
  } else {
    std::vector<std::uint8_t> latin1 = LevelByteConverter::ToLatin1(level.data);
    if (Rules::CheckSharedLevelFile(level._id, level.name, level.by, latin1, why)) bytes = std::move(latin1);
  }
  if (!bytes) {
    engine::Log::Error("Hibás pálya adat: level '", Rules::ForLog(level.name), "' (", Rules::ForLog(level._id),
                       ") refused: ", why);
    return false;
  }
  // The rules make this a file name inside the data folder.
  auto path = LevelManager::LevelFilePath(level.name + ";" + level._id);
  std::error_code error;
  if (!path || !engine::AtomicFile::Write(*path, *bytes, error)) {
    engine::Log::Error("Hibás pálya adat: level ", level._id, " not written: ", error.message());
    return false;
  }
  // Written after the file, so a level marked as downloaded has had its file stored.
  ProtectedPlayerPrefs::SetBool(level._id + kDownloadedSuffix, true);
  ProtectedPlayerPrefs::SetString(level._id + kNameSuffix, level.name);
  ProtectedPlayerPrefs::SetString(level._id + kBySuffix, level.by);
  return true;
}

std::string OnlineLevelManager::Once() const {
  const PlayerData* data = Data();
  return data ? data->once : std::string();
}

// Falls back to "Unknown" when there is no profile, no nickname or one the rules reject, so an
// unfit nickname does not stop an upload.
std::string OnlineLevelManager::Author() const {
  const PlayerData* data = Data();
  if (!data || data->NickName().empty() || !Rules::IsAuthorName(data->NickName())) return "Unknown";
  return data->NickName();
}

// Uploads one local level and returns the code it goes out under, before the server has answered.
// An empty result means nothing was sent, and `done` is then not called.
std::optional<std::string> OnlineLevelManager::UploadLevelDataByNames(std::string_view levelName, std::string_view id,
                                                                      Response done) {
  if (!Rules::IsLevelName(levelName) || (!id.empty() && !Rules::IsLevelCode(id))) {
    engine::Log::Error("Level server: '", Rules::ForLog(levelName), "' (", Rules::ForLog(id),
                       ") names no level file; nothing uploaded");
    return std::nullopt;
  }
  const std::string fileName = id.empty() ? std::string(levelName) : std::string(levelName) + ";" + std::string(id);
  auto path = LevelManager::LevelFilePath(fileName);
  std::optional<std::vector<std::uint8_t>> bytes;
  if (path) bytes = engine::AtomicFile::Read(*path, Rules::MaxLevelFileBytes());
  std::optional<std::string> code;
  // The given id only helps to find the file; the code sent is worked out anew from the name and
  // the bytes.
  if (bytes) code = Rules::LevelCode(levelName, *bytes);
  // Serves as the reason when there is no code, because the check below is then skipped and cannot
  // fill it in.
  std::string why = "the file is missing, unreadable or too large";
  const std::string author = Author();
  if (!code || !Rules::CheckSharedLevelFile(*code, levelName, author, *bytes, why)) {
    engine::Log::Error("Level server: level '", Rules::ForLog(levelName), "' not uploaded: ", why);
    return std::nullopt;
  }
  LevelDescription body{Once(), {LevelData{*code, std::string(levelName), author, engine::Base64::Encode(*bytes)}}};
  engine::Log::Info("Level server: uploading level '", Rules::ForLog(levelName), "' as ", *code);
  Post(LevelServerProtocol::ToJson(body), [done = std::move(done)](bool success, const std::string& text) {
    // The answer's message, not its token.
    auto answer = success ? LevelServerProtocol::ReadLevelMessage(text) : std::nullopt;
    if (done) done(success, answer ? answer->message : text);
  });
  return code;
}

// Uploads several stored levels in one request. Ids that are no code, have no file or fail the
// check are left out without stopping the rest. Returns false, with `done` not called, when none
// remain.
bool OnlineLevelManager::UploadLevelDataByID(std::span<const std::string> levelsID, Response done) {
  LevelDescription body{Once(), {}};
  const std::string author = Author();
  std::error_code error;
  for (const std::string& id : levelsID) {
    if (!Rules::IsLevelCode(id)) continue;
    // Stored files are named "name;id.bytes", so the ending finds the file when only the id is
    // known, and the part before the first ';' is the name.
    const std::string suffix = ";" + id + ".bytes";
    // The error code makes a folder that cannot be opened count as empty instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(LevelManager::LevelPath(), error)) {
      const std::string file = entry.path().filename().string();
      if (!file.ends_with(suffix)) continue;
      const std::string name = file.substr(0, file.find(';'));
      auto bytes = engine::AtomicFile::Read(entry.path(), Rules::MaxLevelFileBytes());
      std::string why;
      if (bytes && Rules::CheckSharedLevelFile(id, name, author, *bytes, why)) {
        body.storemap.push_back({id, name, author, engine::Base64::Encode(*bytes)});
      }
      // Stops at the first file with this id, even if it was refused, so an id in the list adds
      // one record at most.
      break;
    }
  }
  if (body.storemap.empty()) return false;
  Post(LevelServerProtocol::ToJson(body), std::move(done));
  return true;
}

// Starts the daily upload of ratings and tells whether it did. It also runs with no ratings, and
// the answer may still bring a token.
bool OnlineLevelManager::UploadPlayedLevelsStat() {
  PlayerData* data = Data();
  if (!data || statsUploadRunning_) return false;
  const TimeManager::Ticks now = TimeManager::Now();
  const TimeManager::Ticks last = data->lastUploadTimestamp;
  // A stored time ahead of the clock (the clock was set back) does not
  // hold the upload off for ever.
  if (last != 0 && last <= now && now - last < kTicksPerDay) return false;
  RatedLevels::Parsed parsed = RatedLevels::Parse(data->ratedLevels);
  if (parsed.skipped > 0) {
    engine::Log::Warning("Level server: ", parsed.skipped, " unreadable or surplus ratings dropped");
    // The cleaned list replaces the stored one, so the same unreadable entries are not met again
    // at the next try.
    data->ratedLevels = RatedLevels::Format(parsed.records);
  }
  std::sort(parsed.records.begin(), parsed.records.end(),
            [](const LevelStatData& a, const LevelStatData& b) { return a._id < b._id; });
  UploadPlayedLevelStat(std::move(parsed.records), {});
  return true;
}

void OnlineLevelManager::UploadPlayedLevelStat(std::vector<LevelStatData> levelStats, Response done) {
  // Filtered before the body is made, so that `sent` below lists exactly the ratings the server
  // receives. OnStatsAnswer removes those and no others.
  std::erase_if(levelStats,
                [](const LevelStatData& s) { return !Rules::IsLevelCode(s._id) || !Rules::IsRating(s.score, s.ttf); });
  const std::string body = LevelServerProtocol::ToJson(LevelStats{Once(), levelStats});
  // Held until the answer arrives, whether good or bad, so that UploadPlayedLevelsStat cannot send
  // the same ratings twice in the meantime.
  statsUploadRunning_ = true;
  Post(body, [this, sent = std::move(levelStats), done = std::move(done)](bool success, const std::string& text) {
    statsUploadRunning_ = false;
    if (success)
      OnStatsAnswer(sent, text);
    else
      engine::Log::Warning("Level server: ", sent.size(), " ratings kept for the next upload");
    if (done) done(success, text);
  });
}

void OnlineLevelManager::OnStatsAnswer(const std::vector<LevelStatData>& sent, const std::string& text) {
  PlayerData* data = Data();
  if (!data) return;
  // Works on the list as it is now, not as it was when sent, because RateLevel may have added
  // ratings while the request was under way.
  data->ratedLevels = RatedLevels::WithoutSent(data->ratedLevels, sent);
  data->lastUploadTimestamp = TimeManager::Now();
  auto answer = LevelServerProtocol::ReadStatResponse(text);
  // A token that fails the check leaves the previous one in place. The ratings still count as sent
  // and the day's wait still begins.
  if (answer && Rules::IsOnceToken(answer->once)) {
    data->once = answer->once;
    engine::Log::Info("Level server: ", sent.size(), " ratings sent, a token received");
  } else {
    engine::Log::Warning("Level server: ", sent.size(), " ratings sent; the answer holds no token");
  }
  SaveProfile();
}

// Queues a rating for the next upload. If the list does not take it, nothing is stored and the
// result is false, so the saved score and the queue stay in step.
bool OnlineLevelManager::RateLevel(std::string_view levelId, int score) {
  PlayerData* data = Data();
  if (!data || !RatedLevels::Append(data->ratedLevels, levelId, score)) return false;
  ProtectedPlayerPrefs::SetInt(std::string(levelId) + kScoreSuffix, score);
  return true;
}

}  // namespace game
