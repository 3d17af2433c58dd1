#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "game/services/ad_manager.h"
#include "game/services/cloud_save.h"
#include "game/services/player_link.h"
#include "game/services/social_manager.h"

namespace game {

class LocalCloudSave;
class LocalVideoAdAdapter;

/// The service hub on the entry scene's object "PluginManager" (which also
/// carries the publisher bridge). On its first frame it creates the social
/// sign-in, the cloud store and the ad layer, kept in class-wide fields for
/// the app's run; a later hub destroys itself. Every frame it lets the local
/// stand-ins deliver their answers.
class PluginManager : public engine::Behaviour {
 public:
  static inline PluginManager* Instance = nullptr;
  static inline std::unique_ptr<SocialManager> social;
  static inline std::unique_ptr<CloudSave> cloudSave;
  static inline std::unique_ptr<AdManager> ads;
  static inline bool interstitialShouldOpen = true;
  static inline bool invincible = false;
  static inline bool videoShow = false;
  /// How the services reach the player's state; set at start-up.
  static inline PlayerLink player;

  /// The local stand-ins behind `cloudSave` and `ads` (tests set outcomes).
  static LocalCloudSave* localCloud();
  static LocalVideoAdAdapter* localVideos();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace game
