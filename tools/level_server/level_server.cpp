/*
 * Serves the game's level lists and takes its uploads over HTTP, with one server for reads and one
 * for uploads, each listening on its own thread. The constructor only registers the routes; Start
 * binds the ports and begins answering, and Stop ends both servers and joins their threads.
 * Handlers check what was sent before they touch the store, and storeMutex_ guards the store calls
 * because requests run at the same time. Upload answers carry a token, which the player sends back
 * with the next upload.
 */
#include "level_server/level_server.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "game/online/online_level_rules.h"
#include "game/online/rated_levels.h"

namespace level_server {
namespace {

using game::LevelServerProtocol;
using game::OnlineLevelRules;

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string NewToken() {
  std::random_device random;
  std::string token;
  // Eight hex digits and the terminating null. The padding to eight keeps leading zeros, so four
  // parts make 32 characters.
  char part[9];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    token += part;
  }
  return token;
}

game::MapDataStruct Record(const StoredLevel& level) {
  game::MapDataStruct m;
  m._id = level.id;
  m.name = level.name;
  m.by = level.by;
  // What the game carries and does not read: the sum of the scores and the
  // number of ratings.
  m.score = static_cast<std::int32_t>(std::min<std::int64_t>(level.scoreSum, INT32_MAX));
  // Capped like the sum above, so that a 64-bit total cannot wrap in the cast: 3,000,000,000 is
  // sent as 2,147,483,647.
  m.ttl = static_cast<std::int32_t>(std::min<std::int64_t>(level.ratingCount, INT32_MAX));
  m.data = level.data;
  return m;
}

// The reason goes where a good answer has its "ok", and the token field stays empty, so a refused
// upload hands out no token.
void Refuse(httplib::Response& res, int status, const std::string& why) {
  res.status = status;
  res.set_content(LevelServerProtocol::ToJson(game::LevelMessage{why, "", ""}), kJson);
}

}  // namespace

LevelServer::LevelServer(LevelStore& store, LevelServerOptions options, Clock clock)
    : store_(store),
      options_(std::move(options)),
      clock_(clock ? std::move(clock) : Clock(SystemSeconds)),
      reads_(std::make_unique<httplib::Server>()),
      uploads_(std::make_unique<httplib::Server>()) {
  reads_->Get(LevelServerProtocol::kTopListPath,
              [this](const httplib::Request&, httplib::Response& res) { OnTopList(res); });
  // The pattern takes whatever follows /map/; OnLevel checks that it is a level code.
  reads_->Get(R"(/map/(.*))", [this](const httplib::Request& req, httplib::Response& res) { OnLevel(req, res); });
  reads_->Get(LevelServerProtocol::kCodeStatusPath,
              [this](const httplib::Request&, httplib::Response& res) { res.set_content(options_.codeStatus, kJson); });
  uploads_->Post(LevelServerProtocol::kUploadPath,
                 [this](const httplib::Request& req, httplib::Response& res) { OnUpload(req, res); });
  // A larger body is answered 413 before it is read.
  uploads_->set_payload_max_length(LevelServerProtocol::MaxUploadBytes());
  reads_->set_payload_max_length(64u << 10);
  // Headers and body go out in two writes: without this the second waits
  // for the peer's delayed acknowledgement of the first.
  reads_->set_tcp_nodelay(true);
  uploads_->set_tcp_nodelay(true);
  // An idle kept connection holds a stop back this long.
  reads_->set_keep_alive_timeout(1);
  uploads_->set_keep_alive_timeout(1);
}

// The threads use this object, and destroying a std::thread that is still joinable ends the
// program.
LevelServer::~LevelServer() { Stop(); }

bool LevelServer::Start(std::string& error) {
  auto bind = [&](httplib::Server& server, int wanted, int& bound) {
    // For port 0 the system picks the port and that number is kept; otherwise the wanted port is
    // kept, or -1 on failure.
    bound = wanted == 0 ? server.bind_to_any_port(options_.host)
                        : (server.bind_to_port(options_.host, wanted) ? wanted : -1);
    if (bound > 0) return true;
    error = "cannot listen on " + options_.host + " port " + std::to_string(wanted);
    return false;
  };
  if (!bind(*reads_, options_.port, port_) || !bind(*uploads_, options_.uploadPort, uploadPort_)) return false;
  // The threads start only once both ports are bound, so a port that is taken is reported by Start
  // itself.
  readThread_ = std::thread([this] { reads_->listen_after_bind(); });
  uploadThread_ = std::thread([this] { uploads_->listen_after_bind(); });
  // A stop before a server runs would be missed and leave its thread waiting.
  while (!reads_->is_running() || !uploads_->is_running()) std::this_thread::yield();
  return true;
}

void LevelServer::Stop() {
  // Both are told to stop before either is waited for. Threads already joined are skipped, so a
  // second call does no harm. Not to be called from a request handler: the join would wait for
  // that same request.
  reads_->stop();
  uploads_->stop();
  if (readThread_.joinable()) readThread_.join();
  if (uploadThread_.joinable()) uploadThread_.join();
}

std::string LevelServer::TopListText() {
  game::TopListAnswer answer;
  {
    // One lock covers both queries, so the two lists show the same state of the store. The mutex
    // is not recursive, so callers must not hold it.
    std::lock_guard lock(storeMutex_);
    // Whole days since the Unix epoch, so the day changes at midnight UTC: second 90,000 falls on
    // day 1.
    for (const StoredLevel& level : store_.DailyBest(clock_() / kSecondsPerDay, options_.dailyCount)) {
      answer.daily3.push_back(Record(level));
    }
    for (const StoredLevel& level : store_.TopLevels(options_.topCount)) answer.maptop.push_back(Record(level));
  }
  return LevelServerProtocol::ToJson(answer);
}

void LevelServer::OnTopList(httplib::Response& res) { res.set_content(TopListText(), kJson); }

void LevelServer::OnLevel(const httplib::Request& req, httplib::Response& res) {
  const std::string id = req.matches[1];
  if (!OnlineLevelRules::IsLevelCode(id)) return Refuse(res, 400, "not a level code");
  std::optional<StoredLevel> level;
  {
    // Held for the lookup alone; the answer is built from the copy after the lock is gone.
    std::lock_guard lock(storeMutex_);
    level = store_.Level(id);
  }
  if (!level) return Refuse(res, 404, "no such level");
  res.set_content(LevelServerProtocol::ToJson(Record(*level)), kJson);
}

void LevelServer::OnUpload(const httplib::Request& req, httplib::Response& res) {
  // Both kinds of upload come to the same path, and the body decides which it is: the first reader
  // that accepts it wins.
  if (auto levels = LevelServerProtocol::ReadLevelDescription(req.body)) return OnLevelUpload(*levels, res);
  if (auto stats = LevelServerProtocol::ReadLevelStats(req.body)) return OnStatsUpload(*stats, res);
  Refuse(res, 400, "neither a level upload nor ratings");
}

std::string LevelServer::PlayerToken(const std::string& sent) {
  // Called with the store locked.
  if (OnlineLevelRules::IsOnceToken(sent) && store_.HasPlayer(sent)) return sent;
  std::string token = NewToken();
  store_.AddPlayer(token, clock_());
  return token;
}

void LevelServer::OnLevelUpload(const game::LevelDescription& body, httplib::Response& res) {
  if (body.storemap.empty()) return Refuse(res, 400, "no level in the upload");
  // Every level is checked before the first is stored, so one bad level refuses the whole upload
  // and nothing of it is kept.
  std::vector<StoredLevel> checked;
  for (const game::LevelData& d : body.storemap) {
    std::string why;
    if (!OnlineLevelRules::CheckSharedLevel(d._id, d.name, d.by, d.data, why)) {
      return Refuse(res, 422, "level '" + OnlineLevelRules::ForLog(d.name) + "' refused: " + why);
    }
    // The zeros are the rating count and the score sum; ratings arrive only through OnStatsUpload.
    checked.push_back({d._id, d.name, d.by, d.data, clock_(), 0, 0});
  }
  std::lock_guard lock(storeMutex_);
  std::size_t added = 0;
  for (const StoredLevel& level : checked) {
    const auto result = store_.AddLevel(level);
    // A level already kept is not a failure; it only goes uncounted in added.
    if (result == LevelStore::AddResult::Failed) return Refuse(res, 500, "the store failed");
    if (result == LevelStore::AddResult::Added) ++added;
  }
  // PlayerToken runs under the lock taken above, and only after the levels are in, so a failed
  // upload registers no new player. Three levels with one known give "2 added, 1 already kept".
  const game::LevelMessage answer{
      "ok", PlayerToken(body.once),
      std::to_string(added) + " added, " + std::to_string(checked.size() - added) + " already kept"};
  res.set_content(LevelServerProtocol::ToJson(answer), kJson);
}

void LevelServer::OnStatsUpload(const game::LevelStats& body, httplib::Response& res) {
  // Checked before the loop, so an oversized list costs no work per rating.
  if (body.stats.size() > game::RatedLevels::kMaxRecords) return Refuse(res, 413, "too many ratings");
  std::vector<Rating> ratings;
  for (const game::LevelStatData& s : body.stats) {
    // One bad rating refuses the whole list before any reaches the store.
    if (!OnlineLevelRules::IsLevelCode(s._id) || !OnlineLevelRules::IsRating(s.score, s.ttf)) {
      return Refuse(res, 422, "a rating is not one the game gives");
    }
    ratings.push_back({s._id, s.score, s.ttf});
  }
  std::lock_guard lock(storeMutex_);
  // Resolved under the same lock as the ratings, which are filed under this token; sending it back
  // lets a later rating replace an earlier one.
  const std::string token = PlayerToken(body.once);
  auto taken = store_.AddRatings(token, clock_() / kSecondsPerDay, ratings);
  // Only an empty optional is a failure; a count of 0, as when none of the levels are kept, is a
  // normal answer.
  if (!taken) return Refuse(res, 500, "the store failed");
  const game::StatResponse answer{std::to_string(*taken) + " ratings taken", token};
  res.set_content(LevelServerProtocol::ToJson(answer), kJson);
}

}  // namespace level_server
