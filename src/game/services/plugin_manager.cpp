#include "game/services/plugin_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "game/services/ad_manager.h"
#include "game/services/local_cloud_save.h"
#include "game/services/local_video_ad_adapter.h"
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

LocalCloudSave* PluginManager::localCloud() { return dynamic_cast<LocalCloudSave*>(cloudSave()); }

LocalVideoAdAdapter* PluginManager::localVideos() {
  AdManager* layer = ads();
  return layer ? dynamic_cast<LocalVideoAdAdapter*>(layer->Adapter(eAdNetwork::Mediation)) : nullptr;
}

bool PluginManager::interstitialShouldOpen() {
  PluginManager* hub = Instance();
  return hub ? hub->interstitialShouldOpen_ : true;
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

const PlayerLink& PluginManager::player() {
  static const PlayerLink kNone;
  PluginManager* hub = Instance();
  return hub ? hub->player_ : kNone;
}

void PluginManager::Start() {
  engine::Log::Info("PluginManager: init begin");
  social_ = std::make_unique<SocialManager>(player_.isOnline);
  engine::Forever(social_->OnLoggedIn().Add([] { engine::Log::Info("Cloud save onLoggedIn!"); }));
  social_->Login();
  cloudSave_ = std::make_unique<LocalCloudSave>(engine::Application::persistentDataPath() / "cloud");
  cloudSave_->Initialize();
  std::vector<std::pair<eAdNetwork, std::unique_ptr<IADAdapter>>> adapters;
  adapters.emplace_back(eAdNetwork::Mediation, std::make_unique<LocalVideoAdAdapter>());
  ads_ = std::make_unique<AdManager>(std::move(adapters));
  if (player_.interstitialsShouldOpen) interstitialShouldOpen_ = player_.interstitialsShouldOpen();
}

void PluginManager::Update() {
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
