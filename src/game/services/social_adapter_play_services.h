#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/services/i_social_adapter.h"
#include "game/services/local_play_games.h"

namespace game {

/// The Play Games adapter: signs in (interactive on the first online
/// launch, silent afterwards, nothing offline), and reads the achievements,
/// leaderboards with their scores, and events of the Play Games client,
/// here `LocalPlayGames`. Main thread.
class SocialAdapterPlayServices final : public ISocialAdapter {
 public:
  static constexpr const char* AutoSignInSupressedKey = "GPG_Supressed";
  static constexpr const char* kFirstLaunchKey = "FirstLaunchGPS";

  /// `achievementIds`, `leaderboardIds`: the game's configured ids, in the
  /// order of `eAchievement` and `eLeaderboard`.
  SocialAdapterPlayServices(std::unique_ptr<LocalPlayGames> plugin, std::vector<std::string> achievementIds,
                            std::vector<std::string> leaderboardIds);

  void Init() override;
  std::optional<SocialFriend> GetMe() override { return me; }
  void Login() override;
  void Logout() override;
  /// As LoadLeaderboards.
  void LoadFriends() override { LoadLeaderboards(); }
  std::string GetID() override { return me ? me->id : std::string(); }
  void ShowLeaderboards() override {}
  void ShowAchievements() override {}
  void Share(const std::map<std::string, std::string>& parameters) override;
  std::vector<SocialFriend> GetFriends() override { return friends; }
  bool IsLoggedIn() override { return plugin_->IsAuthenticated(); }
  bool IsFriendsLoaded() override { return true; }
  /// The configured achievements the client knows, then OnLoadedAchievements.
  void LoadAchievements() override;
  /// The client's leaderboards, then their scores one board after another.
  void LoadLeaderboards() override;
  void SubmitScore(eLeaderboard leaderboard, std::int64_t score) override;
  /// Below 100 (whole) it adds that many steps; from 100 on it unlocks.
  void ReportAchievement(eAchievement achievement, float progress) override;
  std::vector<Achievement> GetAchievements() override { return achievements; }
  std::vector<Leaderboard> GetLeaderboards() override { return leaderboards; }
  std::optional<std::vector<Score>> GetScores(eLeaderboard leaderboard) override;
  void SendEvent(const std::string& id, int steps) override;

  LocalPlayGames& plugin() { return *plugin_; }

  std::optional<SocialFriend> me;
  std::vector<SocialFriend> friends;
  std::vector<Achievement> achievements;
  std::vector<Leaderboard> leaderboards;
  std::vector<LocalPlayGames::EventEntry> events;

 private:
  void OnSignIn(bool success, const std::string& error);
  void OnSignedOut();
  void LoadScoresOf(std::size_t board);
  /// The configured id at that position; "" (logged) outside the list.
  std::string ConfiguredId(const std::vector<std::string>& ids, int index, const char* what) const;

  std::unique_ptr<LocalPlayGames> plugin_;
  std::vector<std::string> achievementIds_;
  std::vector<std::string> leaderboardIds_;
  // Bumped by every load of the leaderboards, so a score answer of an
  // earlier load does not walk on.
  int scoreWalk_ = 0;
};

}  // namespace game
