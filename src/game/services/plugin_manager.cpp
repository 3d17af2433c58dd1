#include "game/services/plugin_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "game/services/ad_manager.h"
#include "game/services/local_cloud_save.h"
#include "game/services/local_video_ad_adapter.h"
#include "game/services/social_manager.h"

namespace game {

LocalCloudSave* PluginManager::localCloud() { return dynamic_cast<LocalCloudSave*>(cloudSave.get()); }

LocalVideoAdAdapter* PluginManager::localVideos() {
  return ads ? dynamic_cast<LocalVideoAdAdapter*>(ads->Adapter(eAdNetwork::Mediation)) : nullptr;
}

void PluginManager::Start() {
  engine::Log::Info("PluginManager: init begin");
  if (Instance) {
    engine::Destroy(&gameObject());
    return;
  }
  if (!gameObject().transform().parent()) engine::DontDestroyOnLoad(&gameObject());
  Instance = this;
  social = std::make_unique<SocialManager>(player.isOnline);
  engine::Forever(social->OnLoggedIn().Add([] { engine::Log::Info("Cloud save onLoggedIn!"); }));
  social->Login();
  cloudSave = std::make_unique<LocalCloudSave>(engine::Application::persistentDataPath() / "cloud");
  cloudSave->Initialize();
  std::vector<std::pair<eAdNetwork, std::unique_ptr<IADAdapter>>> adapters;
  adapters.emplace_back(eAdNetwork::Mediation, std::make_unique<LocalVideoAdAdapter>());
  ads = std::make_unique<AdManager>(std::move(adapters));
  if (player.interstitialsShouldOpen) interstitialShouldOpen = player.interstitialsShouldOpen();
}

void PluginManager::Update() {
  if (Instance != this) return;
  if (auto* cloud = localCloud()) cloud->Poll();
  if (auto* videos = localVideos()) videos->Poll();
}

void PluginManager::OnDestroy() {
  if (Instance != this) return;
  // The services end with the hub that made them (the app's end, or a test's).
  Instance = nullptr;
  ads.reset();
  cloudSave.reset();
  social.reset();
  interstitialShouldOpen = true;
  invincible = false;
  videoShow = false;
}

}  // namespace game
