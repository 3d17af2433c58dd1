#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "game/services/i_social_adapter.h"

namespace game {

/// The social dispatcher over its adapters, with a default one. Each
/// operation goes to the default adapter; `Adapter` reaches another. An
/// adapter the table lacks answers none, false or nothing. Main thread.
class SocialManager {
 public:
  using AdapterTable = std::vector<std::pair<eSocialAdapter, std::unique_ptr<ISocialAdapter>>>;

  /// Keeps the table and runs every adapter's `Init` (the Play Games
  /// adapter's ends with a sign-in attempt).
  explicit SocialManager(AdapterTable adapters);

  void SetDefaultAdapter(eSocialAdapter adapter) { defaultAdapter = adapter; }
  /// The adapter of that type; null when the table lacks it.
  ISocialAdapter* Adapter(eSocialAdapter adapter);
  ISocialAdapter* Default() { return Adapter(defaultAdapter); }

  /// Starts a sign-in (silent after the first online one). With an adapter,
  /// that adapter becomes the default first.
  void Login();
  void Login(eSocialAdapter adapter);
  void Logout();
  bool IsLoggedIn();
  std::optional<SocialFriend> GetMe();
  std::string GetID();
  std::vector<SocialFriend> GetFriends();
  bool IsFriendsLoaded();
  void LoadFriends();
  void ShowLeaderboards();
  void ShowAchievements();
  void LoadLeaderboards();
  void LoadAchievements();
  void Share(const std::map<std::string, std::string>& parameters);
  void SendNotification(const std::vector<SocialFriend>& friends, const std::map<std::string, std::string>& parameters);
  void SubmitScore(eLeaderboard leaderboard, std::int64_t score);
  void ReportAchievement(eAchievement achievement, float progress);
  void ChallangeFriends(const std::vector<SocialFriend>& friends, eLeaderboard leaderboard, std::int64_t score,
                        const std::string& message);
  std::vector<Achievement> GetAchievements();
  std::vector<Leaderboard> GetLeaderboards();
  std::optional<std::vector<Score>> GetScores(eLeaderboard leaderboard);
  /// Always to the Play Games adapter.
  void SendEvent(const std::string& id, int steps);

  // Raised at once by the adapters' relays, with the raising adapter.
  engine::Sink<eSocialAdapter> OnLoggedIn() { return engine::Sink(onLoggedIn_); }
  engine::Sink<eSocialAdapter, std::string> OnLogInFailed() { return engine::Sink(onLogInFailed_); }
  engine::Sink<eSocialAdapter> OnLoggedOut() { return engine::Sink(onLoggedOut_); }
  engine::Sink<eSocialAdapter, std::string> OnLogOutFailed() { return engine::Sink(onLogOutFailed_); }
  engine::Sink<eSocialAdapter> OnLoadedFriends() { return engine::Sink(onLoadedFriends_); }
  engine::Sink<eSocialAdapter, std::string> OnLoadFriendsFailed() { return engine::Sink(onLoadFriendsFailed_); }
  engine::Sink<eSocialAdapter> OnLoadedAchievements() { return engine::Sink(onLoadedAchievements_); }
  engine::Sink<eSocialAdapter, std::string> OnLoadAchievementsFailed() { return engine::Sink(onLoadAchievementsFailed_); }
  engine::Sink<eSocialAdapter> OnLoadedLeaderboards() { return engine::Sink(onLoadedLeaderboards_); }
  engine::Sink<eSocialAdapter, std::string> OnLoadLeaderboardsFailed() { return engine::Sink(onLoadLeaderboardsFailed_); }
  engine::Sink<eSocialAdapter> OnShared() { return engine::Sink(onShared_); }
  engine::Sink<eSocialAdapter, std::string> OnShareFailed() { return engine::Sink(onShareFailed_); }
  engine::Sink<eSocialAdapter, std::string> OnNotification() { return engine::Sink(onNotification_); }

  eSocialAdapter defaultAdapter = eSocialAdapter::Test;

 private:
  friend class ISocialAdapter;

  AdapterTable adapters_;
  engine::Event<eSocialAdapter> onLoggedIn_;
  engine::Event<eSocialAdapter, std::string> onLogInFailed_;
  engine::Event<eSocialAdapter> onLoggedOut_;
  engine::Event<eSocialAdapter, std::string> onLogOutFailed_;
  engine::Event<eSocialAdapter> onLoadedFriends_;
  engine::Event<eSocialAdapter, std::string> onLoadFriendsFailed_;
  engine::Event<eSocialAdapter> onLoadedAchievements_;
  engine::Event<eSocialAdapter, std::string> onLoadAchievementsFailed_;
  engine::Event<eSocialAdapter> onLoadedLeaderboards_;
  engine::Event<eSocialAdapter, std::string> onLoadLeaderboardsFailed_;
  engine::Event<eSocialAdapter> onShared_;
  engine::Event<eSocialAdapter, std::string> onShareFailed_;
  engine::Event<eSocialAdapter, std::string> onNotification_;
};

}  // namespace game
