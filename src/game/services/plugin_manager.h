#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/singleton_behaviour.h"
#include "engine/net/reachability.h"
#include "game/services/ad_manager.h"
#include "game/services/cloud_save.h"
#include "game/services/player_link.h"
#include "game/services/social_manager.h"

namespace game {

class LocalCloudSave;
class LocalPlayGames;
class LocalVideoAdAdapter;

/// The service hub on the entry scene's object "PluginManager" (which also
/// carries the publisher bridge). On its first frame it creates, in order,
/// the social sign-in (which signs in at once), the cloud store and the ad
/// layer (with the player's stored consent), raises its one-shot connection
/// event, starts analytics and takes the interstitial switch from the
/// player. The services live and end with it; a later hub destroys its
/// object. Every frame it lets the local stand-ins deliver their answers.
/// The class-wide accessors read the live hub.
class PluginManager : public engine::SingletonBehaviour<PluginManager, engine::SingletonRules{
    .persistent = true, .search = engine::SingletonSearch::None}> {
 public:
  /// The live hub, from its Awake on; null without one, and from the moment
  /// it is destroyed.
  static PluginManager* Instance() { return FindInstance(); }

  /// The live hub's services, made on its first frame; null before that and
  /// without a hub.
  static SocialManager* social();
  static CloudSave* cloudSave();
  static AdManager* ads();
  /// The local stand-ins behind `social`, `cloudSave` and `ads` (tests set outcomes).
  static LocalPlayGames* localPlayGames();
  static LocalCloudSave* localCloud();
  static LocalVideoAdAdapter* localVideos();

  /// The game's Play Games ids, indexed by `eAchievement` and `eLeaderboard`.
  static const std::vector<std::string>& Achievements();
  static const std::vector<std::string>& Leaderboards();

  /// The live hub's run-wide switches: whether interstitials may open (taken
  /// from the player on the hub's first frame and by the menu hubs), the
  /// developer switch under which the blob does not die, and whether a
  /// rewarded video is showing. Without a hub they read true, false, false
  /// and setting them does nothing.
  static bool interstitialShouldOpen();
  static void SetInterstitialShouldOpen(bool open);
  static bool invincible();
  static void SetInvincible(bool invincible);
  static bool videoShow();
  static void SetVideoShow(bool showing);
  /// Protected-store flags: "firstStart" (true while 0) and "UsesSocial"
  /// (true unless 0); false, and not stored, without the player's store.
  static bool firstStart();
  static void SetFirstStart(bool first);
  static bool UsesSocial();
  static void SetUsesSocial(bool uses);

  /// How the live hub's services reach the player's state; an empty link
  /// without a hub.
  static const PlayerLink& player();
  /// Hands the hub the link to the player; before its first frame, which
  /// reads it.
  void SetPlayerLink(PlayerLink link) { player_ = std::move(link); }

  /// Raised once, on the hub's first frame: opened with internet access,
  /// closed without. Later changes of connectivity raise nothing.
  engine::Sink<> OnConnectionOpened() { return engine::Sink(onConnectionOpened_); }
  engine::Sink<> OnConnectionClosed() { return engine::Sink(onConnectionClosed_); }
  engine::NetworkReachability lastReachability() const { return lastReachability_; }
  /// Nothing raises these yet; screens add and remove their own handlers.
  engine::Sink<> freeCandyReward() { return engine::Sink(freeCandyReward_); }
  engine::Sink<> unlockedAllLevels() { return engine::Sink(unlockedAllLevels_); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnConnection();

  std::unique_ptr<SocialManager> social_;
  std::unique_ptr<CloudSave> cloudSave_;
  std::unique_ptr<AdManager> ads_;
  PlayerLink player_;
  engine::Event<> onConnectionOpened_;
  engine::Event<> onConnectionClosed_;
  engine::Event<> freeCandyReward_;
  engine::Event<> unlockedAllLevels_;
  engine::NetworkReachability lastReachability_ = engine::NetworkReachability::NotReachable;
  bool interstitialShouldOpen_ = true;
  bool invincible_ = false;
  bool videoShow_ = false;
};

}  // namespace game
