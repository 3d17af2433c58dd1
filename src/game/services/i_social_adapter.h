/*
 * Defines the common interface of the social services and the plain records they exchange. Callers
 * use the virtual methods; an adapter answers through the protected relays, which raise events on
 * the manager given to SetManager. The feature flags decide whether the default show and share
 * methods report a failure. The manager must therefore be set before the first request whose
 * answer matters.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/image.h"

namespace game {

enum class eSocialAdapter { Test = 0, GameCenter = 1, GooglePlayServices = 2, Steam = 3 };
/// Indexes of the hub's configured achievement and leaderboard ids.
enum class eAchievement : int {};
// No enumerators are named: a value is made by casting an index, and the enum type keeps the two
// kinds of index from being mixed up.
enum class eLeaderboard : int {};

// Copies share one photo, which is read-only and may be null.
struct SocialFriend {
  std::string name;
  std::string id;
  std::shared_ptr<const engine::Image> photo;
  std::string url;
};

// Carries its board's id, so a score still tells where it belongs when taken out of a Leaderboard.
struct Score {
  std::string leaderBoardId;
  SocialFriend friendOf;
  std::int64_t score = 0;
  std::int64_t rank = 0;
};

struct Leaderboard {
  std::string id;
  std::string title;
  std::vector<Score> scores;
};

struct Achievement {
  std::string title;
  std::string description;
  std::string id;
  float progress = 0;
  bool isIncremental = false;
  int maxSteps = 1;
};

class SocialManager;

/// One social service. The base answers what a service without a feature
/// answers; the relays raise the manager's events with `socialType`.
/// Main thread.
class ISocialAdapter {
 public:
  // Everything is off until an adapter turns it on.
  struct FeatureMatrix {
    bool CHALLANGE_FRIENDS = false;
    bool ACHIEVEMENTS = false;
    bool LEADERBOARDS = false;
    bool SHARE = false;
    bool NOTIFICATION = false;
  };

  virtual ~ISocialAdapter() = default;

  virtual void Init();
  // Empty when there is no player to describe, so check before use.
  virtual std::optional<SocialFriend> GetMe() = 0;
  virtual void Login() = 0;
  virtual void Logout() = 0;
  virtual void LoadFriends() = 0;
  virtual std::string GetID() = 0;
  virtual void ShowLeaderboards();
  virtual void ShowAchievements();
  virtual void Share(const std::map<std::string, std::string>& parameters);
  virtual std::vector<SocialFriend> GetFriends() = 0;
  // The default ignores the request and raises no event; a caller must not wait for an answer from
  // it.
  virtual void SendNotification(const std::vector<SocialFriend>& friends,
                                const std::map<std::string, std::string>& parameters) {}
  virtual bool IsLoggedIn() = 0;
  virtual bool IsFriendsLoaded() = 0;
  // The call is virtual: an adapter that overrides just ShowLeaderboards has that override run for
  // loading too.
  virtual void LoadLeaderboards() { ShowLeaderboards(); }
  virtual void LoadAchievements() { ShowAchievements(); }
  virtual void SubmitScore(eLeaderboard leaderboard, std::int64_t score) {}
  virtual void ReportAchievement(eAchievement achievement, float progress) {}
  virtual void ChallangeFriends(const std::vector<SocialFriend>& friends, eLeaderboard leaderboard, std::int64_t score,
                                const std::string& message) {}
  virtual std::vector<Achievement> GetAchievements() { return {}; }
  virtual std::vector<Leaderboard> GetLeaderboards() { return {}; }
  // An empty optional means no scores can be given, which differs from a board with an empty list.
  virtual std::optional<std::vector<Score>> GetScores(eLeaderboard leaderboard) { return std::nullopt; }
  virtual void SendEvent(const std::string& id, int steps) = 0;

  const FeatureMatrix& GetFeatureMatrix() const { return featureMatrix; }
  eSocialAdapter socialType = eSocialAdapter::Test;

  /// The manager whose events the relays raise; set when it takes the adapter.
  void SetManager(SocialManager* manager) { manager_ = manager; }

 protected:
  // Relays to the manager's events. Signing in stores `UsesSocial` true, a
  // failed sign-in or sign-out false.
  void OnLoggedIn();
  void OnLogInFailed(const std::string& error);
  void OnLoggedOut();
  void OnLogOutFailed(const std::string& error);
  void OnLoadedFriends();
  void OnLoadFriendsFailed(const std::string& error);
  void OnLoadedAchievements();
  void OnLoadAchievementsFailed(const std::string& error);
  void OnLoadedLeaderboards();
  void OnLoadLeaderboardsFailed(const std::string& error);
  void OnShared();
  void OnShareFailed(const std::string& error);
  void OnNotificationCompleted(const std::string& result);

  FeatureMatrix featureMatrix;

 private:
  // Not owned. It must outlive the adapter's relays or be reset to null, which silences the
  // events.
  SocialManager* manager_ = nullptr;
};

}  // namespace game
