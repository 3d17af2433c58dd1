/*
 * Keeps one local account in memory and rewrites it whole as JSON after each change to its
 * records. Load fills the members once, from the constructor, putting up with missing or mistyped
 * fields, then adds the configured records. Two flags steer the rest: remembered_ is stored and
 * decides whether a silent sign-in works, while authenticated_ lasts for the run and gates access
 * to the records. Sign-in, score loads and event loads wait in pending_ and look at those flags
 * when Poll runs them, not when they were asked for.
 */
#include "game/services/local_play_games.h"

#include <algorithm>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/atomic_file.h"
#include "game/services/service_event_log.h"

namespace game {
namespace {

using Json = nlohmann::json;

// A missing key or a value of another type reads as "" instead of throwing, so a damaged entry
// loses just that field.
std::string Text(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A fraction counts as another type: 2.5 reads as 0, the same as a missing field.
std::int64_t Number(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

bool Flag(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() && it->get<bool>();
}

// The entries of a list that are objects with an id, at most kMaxEntries.
std::vector<const Json*> Entries(const Json& j, const char* key) {
  // The pointers lead into `j`, so they hold only while the caller keeps that JSON alive and
  // unchanged. Entries that are passed over do not count towards the limit.
  std::vector<const Json*> out;
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return out;
  for (const Json& entry : *it) {
    if (out.size() == LocalPlayGames::kMaxEntries) break;
    if (entry.is_object() && !Text(entry, "id").empty()) out.push_back(&entry);
  }
  return out;
}

std::string NewPlayerId() {
  // The id is never empty, which matters because Load drops scores without a player id and
  // SubmitScore finds the player's own score by it.
  std::random_device device;
  std::string id = "g";
  for (int i = 0; i < 20; ++i) id += static_cast<char>('0' + device() % 10);
  return id;
}

}  // namespace

LocalPlayGames::LocalPlayGames(std::filesystem::path folder, std::vector<std::string> achievementIds,
                               std::vector<std::string> leaderboardIds)
    : file_(std::move(folder) / kFileName) {
  Load(achievementIds, leaderboardIds);
}

void LocalPlayGames::Load(const std::vector<std::string>& achievementIds, const std::vector<std::string>& leaderboardIds) {
  Json state = Json::object();
  if (std::ifstream in(file_, std::ios::binary); in) {
    // With exceptions off, unreadable text gives a discarded value, which is not an object and so
    // takes the same path as a file holding, say, an array. A file that cannot be opened skips
    // this block and leaves an empty account without a warning.
    state = Json::parse(in, nullptr, false);
    if (!state.is_object()) {
      engine::Log::Warning("====>>Play Games: ", file_.string(), " is damaged; a fresh account stands in");
      // The lookups below need an object; value() would throw on anything else.
      state = Json::object();
    }
  }
  // Only the memory of a sign-in comes back. authenticated_ stays false until an Authenticate call
  // is answered.
  remembered_ = Flag(state, "signedIn");
  const Json player = state.value("player", Json::object());
  userName_ = player.is_object() ? Text(player, "name") : "";
  userId_ = player.is_object() ? Text(player, "id") : "";
  if (userName_.empty()) userName_ = "Player";
  // Load writes nothing itself, so an id made here reaches the file with the next Save.
  if (userId_.empty()) userId_ = NewPlayerId();
  for (const Json* a : Entries(state, "achievements")) {
    AchievementEntry e{Text(*a, "id"), Text(*a, "name"), Text(*a, "description")};
    e.incremental = Flag(*a, "incremental");
    // The total is bounded first and is at least 1, so it is a valid upper limit for the steps
    // done. A stored total of 0 with 7 steps done becomes 1 of 1.
    e.totalSteps = static_cast<int>(std::clamp<std::int64_t>(Number(*a, "totalSteps"), 1, 1'000'000));
    e.currentSteps = static_cast<int>(std::clamp<std::int64_t>(Number(*a, "currentSteps"), 0, e.totalSteps));
    e.unlocked = Flag(*a, "unlocked");
    achievements_.push_back(std::move(e));
  }
  for (const Json* l : Entries(state, "leaderboards")) {
    LeaderboardEntry board{Text(*l, "id"), Text(*l, "title"), {}};
    if (auto scores = l->find("scores"); scores != l->end() && scores->is_array()) {
      for (const Json& s : *scores) {
        if (board.scores.size() == kMaxEntries) break;
        if (!s.is_object() || Text(s, "playerId").empty()) continue;
        board.scores.push_back({Text(s, "playerId"), Text(s, "displayName"), Text(s, "avatarUrl"), Number(s, "value")});
      }
    }
    leaderboards_.push_back(std::move(board));
  }
  for (const Json* e : Entries(state, "events")) events_.push_back({Text(*e, "id"), Number(*e, "count")});
  // A fresh account carries the game's configured records.
  for (const auto& id : achievementIds) {
    // Stored records win over these defaults, so progress is kept, and an id configured after the
    // file was written still gets its record.
    if (!FindAchievement(id)) achievements_.push_back({id, "Achievement", "", false, 1, 0, false});
  }
  for (const auto& id : leaderboardIds) {
    if (!FindLeaderboard(id)) leaderboards_.push_back({id, "Leaderboard", {}});
  }
}

// Writes the full state each time, so callers change the members first and save last. Ranks are
// left out because LoadScores works them out afresh. A failed write is only logged: the change
// stays in memory and goes out with the next successful Save.
void LocalPlayGames::Save() const {
  Json achievements = Json::array(), leaderboards = Json::array(), events = Json::array();
  for (const auto& a : achievements_) {
    achievements.push_back({{"id", a.id}, {"name", a.name}, {"description", a.description},
                            {"incremental", a.incremental}, {"totalSteps", a.totalSteps},
                            {"currentSteps", a.currentSteps}, {"unlocked", a.unlocked}});
  }
  for (const auto& l : leaderboards_) {
    Json scores = Json::array();
    for (const auto& s : l.scores) {
      scores.push_back({{"playerId", s.playerId}, {"displayName", s.displayName}, {"avatarUrl", s.avatarUrl},
                        {"value", s.value}});
    }
    leaderboards.push_back({{"id", l.id}, {"title", l.title}, {"scores", std::move(scores)}});
  }
  for (const auto& e : events_) events.push_back({{"id", e.id}, {"count", e.count}});
  const std::string text = Json{{"signedIn", remembered_},
                                {"player", {{"name", userName_}, {"id", userId_}}},
                                {"achievements", std::move(achievements)},
                                {"leaderboards", std::move(leaderboards)},
                                {"events", std::move(events)}}
                               .dump(1);
  if (!engine::AtomicFile::Write(file_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))) {
    engine::Log::Warning("====>>Play Games: could not write ", file_.string());
  }
}

// Gives the first match or null. The pointer leads into the vector, so adding an achievement may
// invalidate it.
LocalPlayGames::AchievementEntry* LocalPlayGames::FindAchievement(const std::string& id) {
  auto it = std::find_if(achievements_.begin(), achievements_.end(), [&](const auto& a) { return a.id == id; });
  return it == achievements_.end() ? nullptr : &*it;
}

LocalPlayGames::LeaderboardEntry* LocalPlayGames::FindLeaderboard(const std::string& id) {
  auto it = std::find_if(leaderboards_.begin(), leaderboards_.end(), [&](const auto& l) { return l.id == id; });
  return it == leaderboards_.end() ? nullptr : &*it;
}

void LocalPlayGames::Authenticate(bool silent, Done done) {
  // The outcome is settled when Poll runs this, so a SignOut made in between makes a waiting
  // silent sign-in fail. A failed attempt also ends a session that was open, but leaves
  // remembered_ as it was.
  pending_.Add([this, silent, done = std::move(done)] {
    std::string error;
    if (silent && !remembered_) error = "Silent sign-in failed: no account signed in before";
    if (!silent && interactiveAnswer == SignInAnswer::Cancel) error = "Sign-in cancelled";
    authenticated_ = error.empty();
    // Only the first success after a sign-out changes the stored flag, so later sign-ins cost no
    // write.
    if (authenticated_ && !remembered_) {
      remembered_ = true;
      Save();
    }
    done(authenticated_, error);
  });
}

void LocalPlayGames::SignOut(std::function<void()> signedOut) {
  // Both flags drop before the save and before the callback is queued, so calls made in the
  // meantime already find the account signed out.
  authenticated_ = false;
  remembered_ = false;
  Save();
  pending_.Add(std::move(signedOut));
}

std::optional<std::vector<LocalPlayGames::AchievementEntry>> LocalPlayGames::AchievementMetadata() const {
  // No value means signed out, which callers can tell apart from an empty list.
  if (!authenticated_) return std::nullopt;
  return achievements_;
}

std::optional<std::vector<LocalPlayGames::LeaderboardEntry>> LocalPlayGames::LeaderboardMetadata() const {
  if (!authenticated_) return std::nullopt;
  std::vector<LeaderboardEntry> out;
  for (const auto& l : leaderboards_) out.push_back({l.id, l.title, {}});
  return out;
}

void LocalPlayGames::LoadScores(const std::string& leaderboardId,
                                std::function<void(std::optional<LeaderboardEntry>, const std::string&)> done) {
  pending_.Add([this, leaderboardId, done = std::move(done)] {
    // The sign-in is checked first, so a signed-out caller hears "Not signed in" even when the
    // board is unknown too.
    const LeaderboardEntry* board = authenticated_ ? FindLeaderboard(leaderboardId) : nullptr;
    if (!board) return done(std::nullopt, authenticated_ ? "Unknown leaderboard " + leaderboardId : "Not signed in");
    // Sorting and ranking work on a copy, so the stored order does not change. Equal scores keep
    // their stored order and still get separate ranks: 50, 70, 70 comes out as 70 (1), 70 (2), 50
    // (3).
    LeaderboardEntry answer = *board;
    std::stable_sort(answer.scores.begin(), answer.scores.end(),
                     [](const ScoreEntry& a, const ScoreEntry& b) { return a.value > b.value; });
    for (std::size_t i = 0; i < answer.scores.size(); ++i) answer.scores[i].rank = static_cast<std::int64_t>(i) + 1;
    done(std::move(answer), "");
  });
}

void LocalPlayGames::LoadEvents(std::function<void(std::vector<EventEntry>)> done) {
  // Signed out gives an empty list, which looks the same as an account without events.
  pending_.Add([this, done = std::move(done)] { done(authenticated_ ? events_ : std::vector<EventEntry>{}); });
}

void LocalPlayGames::SubmitScore(const std::string& leaderboardId, std::int64_t score) {
  LeaderboardEntry* board = authenticated_ ? FindLeaderboard(leaderboardId) : nullptr;
  if (!board) return;
  auto mine = std::find_if(board->scores.begin(), board->scores.end(), [&](const auto& s) { return s.playerId == userId_; });
  if (mine == board->scores.end()) {
    // A full board takes no new player, but one already on it can still improve.
    if (board->scores.size() == kMaxEntries) return;
    board->scores.push_back({userId_, userName_, "", score});
  } else if (score > mine->value) {
    mine->value = score;
  } else {
    // An equal or lower score changes nothing and skips the write: with 120 stored, 90 and 120
    // both end here.
    return;
  }
  Save();
}

void LocalPlayGames::IncrementAchievement(const std::string& id, int steps) {
  AchievementEntry* a = authenticated_ ? FindAchievement(id) : nullptr;
  if (!a || steps <= 0 || a->unlocked) return;
  // Progress stops at the total: 8 of 10 plus 5 steps gives 10, which unlocks the achievement.
  // Once unlocked, further steps are ignored above.
  a->currentSteps = std::min(a->totalSteps, a->currentSteps + steps);
  if (a->currentSteps >= a->totalSteps) a->unlocked = true;
  Save();
}

void LocalPlayGames::UnlockAchievement(const std::string& id) {
  AchievementEntry* a = authenticated_ ? FindAchievement(id) : nullptr;
  if (!a || a->unlocked) return;
  a->unlocked = true;
  // Fills the progress as well, so an unlocked achievement does not show unfinished steps.
  a->currentSteps = a->totalSteps;
  ServiceEventLog::Write("play_games", {{"achievementUnlocked", id}});
  Save();
}

void LocalPlayGames::IncrementEvent(const std::string& id, int steps) {
  if (!authenticated_ || id.empty() || steps <= 0) return;
  auto it = std::find_if(events_.begin(), events_.end(), [&](const auto& e) { return e.id == id; });
  if (it == events_.end()) {
    if (events_.size() == kMaxEntries) return;
    events_.push_back({id, 0});
    // push_back may move the vector's storage, so the iterator is taken again before use.
    it = events_.end() - 1;
  }
  it->count += steps;
  Save();
}

void LocalPlayGames::ShowShareDialog(const std::string& message) {
  ServiceEventLog::Write("play_games", {{"share", message}});
}

}  // namespace game
