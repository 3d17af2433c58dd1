#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/services/later_answers.h"

namespace game {

/// The desktop's stand-in for the Play Games client: a local account with
/// achievements, leaderboards and events, kept in one file of the data
/// folder ("play_games.json") so that they survive a restart. Sign-in,
/// score loads and event loads answer on a later frame, by `Poll`; the
/// metadata questions answer at once from what is stored, none while signed
/// out. A silent sign-in succeeds once an interactive one has, until a
/// sign-out. Main thread.
class LocalPlayGames {
 public:
  static constexpr const char* kFileName = "play_games.json";
  /// A bound on what a damaged or hostile file can make the game hold.
  static constexpr std::size_t kMaxEntries = 100;

  struct AchievementEntry {
    std::string id, name, description;
    bool incremental = false;
    int totalSteps = 1;
    int currentSteps = 0;
    bool unlocked = false;
  };
  struct ScoreEntry {
    std::string playerId, displayName, avatarUrl;
    std::int64_t value = 0;
    std::int64_t rank = 0;
  };
  struct LeaderboardEntry {
    std::string id, title;
    std::vector<ScoreEntry> scores;
  };
  struct EventEntry {
    std::string id;
    std::int64_t count = 0;
  };
  /// How the player answers an interactive sign-in.
  enum class SignInAnswer { Accept, Cancel };

  /// `folder`: the data folder. The configured ids are made on a fresh account.
  LocalPlayGames(std::filesystem::path folder, std::vector<std::string> achievementIds,
                 std::vector<std::string> leaderboardIds);

  using Done = std::function<void(bool success, const std::string& error)>;
  void Authenticate(bool silent, Done done);
  /// Signs out now; `signedOut` runs on a later frame.
  void SignOut(std::function<void()> signedOut);
  bool IsAuthenticated() const { return authenticated_; }
  const std::string& userName() const { return userName_; }
  const std::string& userId() const { return userId_; }

  std::optional<std::vector<AchievementEntry>> AchievementMetadata() const;
  /// Ids and titles; the scores come with `LoadScores`.
  std::optional<std::vector<LeaderboardEntry>> LeaderboardMetadata() const;
  /// All-time scores, best first and ranked, or none (with why) for an unknown board or while signed out.
  void LoadScores(const std::string& leaderboardId,
                  std::function<void(std::optional<LeaderboardEntry>, const std::string& error)> done);
  void LoadEvents(std::function<void(std::vector<EventEntry>)> done);
  /// Keeps the player's best score.
  void SubmitScore(const std::string& leaderboardId, std::int64_t score);
  void IncrementAchievement(const std::string& id, int steps);
  void UnlockAchievement(const std::string& id);
  void IncrementEvent(const std::string& id, int steps);
  /// The share dialog, as a line of the service event log.
  void ShowShareDialog(const std::string& message);

  /// Once per frame: answers what was asked in earlier frames.
  void Poll() { pending_.Poll(); }
  std::size_t pendingCount() const { return pending_.size(); }

  SignInAnswer interactiveAnswer = SignInAnswer::Accept;

 private:
  void Load(const std::vector<std::string>& achievementIds, const std::vector<std::string>& leaderboardIds);
  void Save() const;
  AchievementEntry* FindAchievement(const std::string& id);
  LeaderboardEntry* FindLeaderboard(const std::string& id);

  std::filesystem::path file_;
  // The account as stored: whether a sign-in is remembered, and its records.
  bool remembered_ = false;
  std::vector<AchievementEntry> achievements_;
  std::vector<LeaderboardEntry> leaderboards_;
  std::vector<EventEntry> events_;
  bool authenticated_ = false;
  std::string userName_, userId_;
  LaterAnswers pending_;
};

}  // namespace game
