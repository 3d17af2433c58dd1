/*
 * Connects the social interface to the Play Games client and keeps local copies of what the client
 * reports. Init starts a login, and a successful sign-in fills in the player, raises OnLoggedIn
 * and then loads achievements and events. Leaderboards load on request: first the list of boards,
 * then the scores board by board, each answer starting the next request. Scores and achievements
 * are sent only while signed in, with ids looked up by enum position in the configured lists.
 */
#include "game/services/social_adapter_play_services.h"

#include <algorithm>

#include "engine/storage/player_prefs.h"
#include "game/foundation/logger.h"
#include "game/services/plugin_manager.h"

namespace game {

SocialAdapterPlayServices::SocialAdapterPlayServices(std::unique_ptr<LocalPlayGames> plugin,
                                                     std::vector<std::string> achievementIds,
                                                     std::vector<std::string> leaderboardIds)
    : plugin_(std::move(plugin)), achievementIds_(std::move(achievementIds)), leaderboardIds_(std::move(leaderboardIds)) {}

void SocialAdapterPlayServices::Init() {
  Logger::Log("GooglePlayServices: init");
  socialType = eSocialAdapter::GooglePlayServices;
  featureMatrix = {.CHALLANGE_FRIENDS = false, .ACHIEVEMENTS = true, .LEADERBOARDS = false, .SHARE = false};
  Login();
  Logger::Log("GooglePlayServices: init end");
}

// Offline it returns before the first-launch flag is touched, so the one interactive sign-in is
// saved for the first attempt made online.
void SocialAdapterPlayServices::Login() {
  if (!PluginManager::player().IsOnline()) return;
  const bool silent = engine::PlayerPrefs::GetInt(kFirstLaunchKey, 0) != 0;
  if (!silent) {
    // Stored before the sign-in shows, so a cancelled one is followed only by silent attempts.
    engine::PlayerPrefs::SetInt(kFirstLaunchKey, 1);
    engine::PlayerPrefs::Save();
  }
  plugin_->Authenticate(silent, [this](bool success, const std::string& error) { OnSignIn(success, error); });
}

// A failed sign-in clears the player and stops there, with no logged-in or logged-out notice.
void SocialAdapterPlayServices::OnSignIn(bool success, const std::string& error) {
  if (!success) {
    Logger::Log("GooglePlayServices: Login failed: ", error);
    engine::PlayerPrefs::SetInt(AutoSignInSupressedKey, 1);
    engine::PlayerPrefs::Save();
    PluginManager::SetUsesSocial(false);
    me.reset();
    return;
  }
  PluginManager::player().SetProtectedInt("SocialLoggedIn", 1);
  engine::PlayerPrefs::SetInt(AutoSignInSupressedKey, 0);
  engine::PlayerPrefs::Save();
  PluginManager::SetUsesSocial(true);
  // The player is stored before OnLoggedIn is raised, so whoever reacts to it already finds the
  // new data in GetMe and GetID.
  me = SocialFriend{plugin_->userName(), plugin_->userId(), nullptr, ""};
  OnLoggedIn();
  LoadAchievements();
  plugin_->LoadEvents([this](std::vector<LocalPlayGames::EventEntry> loaded) {
    events = std::move(loaded);
    Logger::Log("GooglePlayServices: events loaded (", events.size(), "):");
  });
}

// The player is cleared at once, without waiting for the client's answer. OnSignedOut clears it
// again when the answer comes, and only then raises OnLoggedOut.
void SocialAdapterPlayServices::Logout() {
  engine::PlayerPrefs::SetInt(AutoSignInSupressedKey, 1);
  engine::PlayerPrefs::Save();
  plugin_->SignOut([this] { OnSignedOut(); });
  PluginManager::SetUsesSocial(false);
  me.reset();
}

void SocialAdapterPlayServices::OnSignedOut() {
  PluginManager::SetUsesSocial(false);
  me.reset();
  OnLoggedOut();
}

void SocialAdapterPlayServices::LoadAchievements() {
  auto metadata = plugin_->AchievementMetadata();
  // On missing data the list loaded earlier stays in place, since it is cleared only after this
  // check.
  if (!metadata) {
    OnLoadAchievementsFailed("GooglePlayServices: Achievement data is null!");
    return;
  }
  achievements.clear();
  for (const auto& entry : *metadata) {
    if (std::find(achievementIds_.begin(), achievementIds_.end(), entry.id) == achievementIds_.end()) continue;
    Achievement a{entry.name, entry.description, entry.id};
    // Progress is a percentage: 3 of 12 steps gives 25, and an unlocked entry gives 100 whatever
    // its steps say. The casts keep the division from being cut to a whole number.
    a.progress = entry.unlocked ? 100.0f : 100.0f * static_cast<float>(entry.currentSteps) / static_cast<float>(entry.totalSteps);
    if (entry.incremental) {
      a.isIncremental = true;
      a.maxSteps = entry.totalSteps;
    }
    achievements.push_back(std::move(a));
  }
  OnLoadedAchievements();
}

void SocialAdapterPlayServices::LoadLeaderboards() {
  auto metadata = plugin_->LeaderboardMetadata();
  if (!metadata) {
    OnLoadLeaderboardsFailed("GooglePlayServices: Leaderboard data is null!");
    return;
  }
  leaderboards.clear();
  for (const auto& entry : *metadata) leaderboards.push_back({entry.id, entry.title, {}});
  // The list has just been replaced, so answers still on their way for the old one must not write
  // into it. An empty list starts no walk.
  ++scoreWalk_;
  if (!leaderboards.empty()) LoadScoresOf(0);
}

// The boards' scores load one after another, each answer for the board that
// was asked for, and the walk ends after the last board.
void SocialAdapterPlayServices::LoadScoresOf(std::size_t board) {
  const int walk = scoreWalk_;
  plugin_->LoadScores(leaderboards[board].id, [this, board, walk](std::optional<LocalPlayGames::LeaderboardEntry> answer,
                                                                  const std::string& error) {
    // Drops an answer of an earlier load, whose board index may now mean another board. The bounds
    // check guards the indexing below.
    if (walk != scoreWalk_ || board >= leaderboards.size()) return;
    if (!answer) {
      Logger::Log("GooglePlayServices: scores of ", leaderboards[board].id, " not loaded: ", error);
      OnLoadLeaderboardsFailed("GooglePlayServices: Score data is null!");
      // One failed board ends the walk: boards before it keep their scores, and those after it
      // stay empty.
      return;
    }
    std::vector<Score> scores;
    for (const auto& s : answer->scores) {
      // Searches from the back, so the last friend with a matching id wins if there are
      // duplicates. A player who is not among the friends is built from the score entry itself.
      auto known = std::find_if(friends.rbegin(), friends.rend(), [&](const SocialFriend& f) { return f.id == s.playerId; });
      SocialFriend player = known != friends.rend() ? *known : SocialFriend{s.displayName, s.playerId, nullptr, s.avatarUrl};
      scores.push_back({leaderboards[board].id, std::move(player), s.value, s.rank});
    }
    leaderboards[board].scores = std::move(scores);
    if (board + 1 < leaderboards.size()) LoadScoresOf(board + 1);
  });
}

// No value means that no board is loaded at this position. An empty list means the board is known
// but has no scores, or none have arrived yet.
std::optional<std::vector<Score>> SocialAdapterPlayServices::GetScores(eLeaderboard leaderboard) {
  const auto i = static_cast<std::size_t>(leaderboard);
  if (static_cast<int>(leaderboard) < 0 || i >= leaderboards.size()) return std::nullopt;
  return leaderboards[i].scores;
}

std::string SocialAdapterPlayServices::ConfiguredId(const std::vector<std::string>& ids, int index,
                                                    const char* what) const {
  if (index >= 0 && index < static_cast<int>(ids.size())) return ids[static_cast<std::size_t>(index)];
  Logger::LogWarning("GooglePlayServices: no configured ", what, " number ", index);
  return {};
}

// While signed out the score is dropped, not kept for later.
void SocialAdapterPlayServices::SubmitScore(eLeaderboard leaderboard, std::int64_t score) {
  if (!IsLoggedIn()) return;
  const std::string id = ConfiguredId(leaderboardIds_, static_cast<int>(leaderboard), "leaderboard");
  if (!id.empty()) plugin_->SubmitScore(id, score);
}

void SocialAdapterPlayServices::ReportAchievement(eAchievement achievement, float progress) {
  if (!IsLoggedIn()) return;
  const std::string id = ConfiguredId(achievementIds_, static_cast<int>(achievement), "achievement");
  if (id.empty()) return;
  // The negated comparison is what catches NaN, as every ordered comparison with it is false;
  // "progress < 0" would let it through to the unlock branch.
  if (!(progress >= 0)) return;  // negative, or not a number
  if (progress < 100) {
    // The fraction is cut off: 37.9 sends 37 steps, and 0.5 sends 0.
    plugin_->IncrementAchievement(id, static_cast<int>(progress));
  } else {
    plugin_->UnlockAchievement(id);
  }
}

void SocialAdapterPlayServices::Share(const std::map<std::string, std::string>& parameters) {
  auto message = parameters.find("message");
  plugin_->ShowShareDialog(message != parameters.end() ? message->second : "");
}

void SocialAdapterPlayServices::SendEvent(const std::string& id, int steps) { plugin_->IncrementEvent(id, steps); }

}  // namespace game
