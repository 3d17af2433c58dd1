#include "game/services/plugin_manager.h"

#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "game/foundation/logger.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/gdpr.h"
#include "game/services/local_cloud_save.h"
#include "game/services/local_play_games.h"
#include "game/services/local_video_ad_adapter.h"
#include "game/services/social_adapter_play_services.h"
#include "game/services/social_manager.h"

namespace game {

SocialManager* PluginManager::social() {
  PluginManager* hub = Instance();
  return hub ? hub->social_.get() : nullptr;
}

CloudSave* PluginManager::cloudSave() {
  PluginManager* hub = Instance();
  return hub ? hub->cloudSave_.get() : nullptr;
}

AdManager* PluginManager::ads() {
  PluginManager* hub = Instance();
  return hub ? hub->ads_.get() : nullptr;
}

LocalPlayGames* PluginManager::localPlayGames() {
  SocialManager* manager = social();
  // The cast gives null for an adapter that is absent or of another type, so the caller gets null
  // rather than the wrong plugin.
  auto* adapter = manager ? dynamic_cast<SocialAdapterPlayServices*>(manager->Adapter(eSocialAdapter::GooglePlayServices))
                          : nullptr;
  return adapter ? &adapter->plugin() : nullptr;
}

LocalCloudSave* PluginManager::localCloud() { return dynamic_cast<LocalCloudSave*>(cloudSave()); }

LocalVideoAdAdapter* PluginManager::localVideos() {
  AdManager* layer = ads();
  return layer ? dynamic_cast<LocalVideoAdAdapter*>(layer->Adapter(eAdNetwork::Mediation)) : nullptr;
}

const std::vector<std::string>& PluginManager::Achievements() {
  static const std::vector<std::string> kIds = {"CgkIvrelAchievement01"};
  return kIds;
}

const std::vector<std::string>& PluginManager::Leaderboards() {
  static const std::vector<std::string> kIds = {"CgkIvrelLeaderboard01"};
  return kIds;
}

bool PluginManager::interstitialShouldOpen() {
  PluginManager* hub = Instance();
  return hub ? hub->interstitialShouldOpen_ : true;
}

void PluginManager::SetInterstitialShouldOpen(bool open) {
  if (PluginManager* hub = Instance()) hub->interstitialShouldOpen_ = open;
}

bool PluginManager::invincible() {
  PluginManager* hub = Instance();
  return hub && hub->invincible_;
}

void PluginManager::SetInvincible(bool invincible) {
  if (PluginManager* hub = Instance()) hub->invincible_ = invincible;
}

bool PluginManager::videoShow() {
  PluginManager* hub = Instance();
  return hub && hub->videoShow_;
}

void PluginManager::SetVideoShow(bool showing) {
  if (PluginManager* hub = Instance()) hub->videoShow_ = showing;
}

// The store is tested first: without one, ProtectedInt answers the default 0, which would count as
// a first start.
bool PluginManager::firstStart() {
  const PlayerLink& link = player();
  return link.protectedInt && link.ProtectedInt("firstStart", 0) == 0;
}

void PluginManager::SetFirstStart(bool first) { player().SetProtectedInt("firstStart", first ? 1 : 0); }

bool PluginManager::UsesSocial() { return player().ProtectedInt("UsesSocial", 0) != 0; }

void PluginManager::SetUsesSocial(bool uses) { player().SetProtectedInt("UsesSocial", uses ? 1 : 0); }

// The empty link is static so that the reference stays valid without a hub. Otherwise it refers to
// the hub's own member and ends with the hub, so fetch it anew instead of keeping it.
const PlayerLink& PluginManager::player() {
  static const PlayerLink kNone;
  PluginManager* hub = Instance();
  return hub ? hub->player_ : kNone;
}

void PluginManager::Start() {
  Logger::Log("PluginManager: init begin");
  Logger::Log("====>>PluginMngr: 1");
  SocialManager::AdapterTable socials;
  socials.emplace_back(eSocialAdapter::GooglePlayServices,
                       std::make_unique<SocialAdapterPlayServices>(
                           std::make_unique<LocalPlayGames>(engine::Application::persistentDataPath(), Achievements(),
                                                            Leaderboards()),
                           Achievements(), Leaderboards()));
  social_ = std::make_unique<SocialManager>(std::move(socials));
  social_->SetDefaultAdapter(eSocialAdapter::GooglePlayServices);
  Logger::Log("====>>PluginMngr: 2 - ", social_ ? "False" : "True");
  Logger::Log("====>>PluginMngr: 3");
  cloudSave_ = std::make_unique<LocalCloudSave>(engine::Application::persistentDataPath() / "cloud");
  cloudSave_->Initialize();
  Logger::Log("====>>PluginMngr: 4 - ", cloudSave_ ? "False" : "True");
  // Signing in only writes a log line here; this handler starts no load or upload.
  engine::Forever(social_->OnLoggedIn().Add([](eSocialAdapter) { Logger::Log("Cloud save onLoggedIn!"); }));

  AdManager::AdapterTable adapters;
  adapters.emplace_back(eAdNetwork::Mediation, std::make_unique<LocalVideoAdAdapter>());
  ads_ = std::make_unique<AdManager>(std::move(adapters));
  // Personalised ads, and the advertising id, only with the stored consent.
  ads_->SetConsent(GDPR::GetRequestTypeAnswer(GDPR::kAdsRequestType) == GDPR_Aswer::Enable);

  // The link answers only yes or no, so being online is recorded as a local area network whatever
  // the real carrier is. This must be set before OnConnection, which picks its event by it.
  lastReachability_ = player_.IsOnline() ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                         : engine::NetworkReachability::NotReachable;
  // Handlers run with all three services already made, but before analytics starts and before the
  // interstitial switch is taken from the player.
  OnConnection();
  AnalyticsManager::Initialize();
  // Without the hook the switch keeps its earlier value; with it, a value set before this frame is
  // overwritten.
  if (player_.interstitialsShouldOpen) interstitialShouldOpen_ = player_.interstitialsShouldOpen();
}

void PluginManager::OnConnection() {
  if (lastReachability_ != engine::NetworkReachability::NotReachable) {
    onConnectionOpened_.Raise();
  } else {
    onConnectionClosed_.Raise();
  }
}

void PluginManager::Update() {
  if (auto* games = localPlayGames()) games->Poll();
  if (auto* cloud = localCloud()) cloud->Poll();
  if (auto* videos = localVideos()) videos->Poll();
}

void PluginManager::OnDestroy() {
  // The services end with the hub that made them (the app's end, or a test's),
  // while the scene still stands; ads first, as they were made last.
  ads_.reset();
  cloudSave_.reset();
  social_.reset();
}

}  // namespace game
