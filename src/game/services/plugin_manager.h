#pragma once

#include <memory>

#include "engine/core/singleton_behaviour.h"
#include "game/services/ad_manager.h"
#include "game/services/cloud_save.h"
#include "game/services/player_link.h"
#include "game/services/social_manager.h"

namespace game {

class LocalCloudSave;
class LocalVideoAdAdapter;

/// The service hub on the entry scene's object "PluginManager" (which also
/// carries the publisher bridge). On its first frame it creates the social
/// sign-in, the cloud store and the ad layer, which live and end with it; a
/// later hub destroys its object. Every frame it lets the local stand-ins
/// deliver their answers. The class-wide accessors read the live hub.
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
  /// The local stand-ins behind `cloudSave` and `ads` (tests set outcomes).
  static LocalCloudSave* localCloud();
  static LocalVideoAdAdapter* localVideos();

  /// The live hub's run-wide switches: whether interstitials may open (taken
  /// from the player on the hub's first frame), the developer switch under
  /// which the blob does not die, and whether a rewarded video is showing.
  /// Without a hub they read true, false, false and setting them does nothing.
  static bool interstitialShouldOpen();
  static bool invincible();
  static void SetInvincible(bool invincible);
  static bool videoShow();
  static void SetVideoShow(bool showing);

  /// How the live hub's services reach the player's state; an empty link
  /// without a hub.
  static const PlayerLink& player();
  /// Hands the hub the link to the player; before its first frame, which
  /// reads it.
  void SetPlayerLink(PlayerLink link) { player_ = std::move(link); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<SocialManager> social_;
  std::unique_ptr<CloudSave> cloudSave_;
  std::unique_ptr<AdManager> ads_;
  PlayerLink player_;
  bool interstitialShouldOpen_ = true;
  bool invincible_ = false;
  bool videoShow_ = false;
};

}  // namespace game
