#include "game/services/ad_manager.h"

#include <array>

#include "engine/core/log.h"
#include "game/services/plugin_manager.h"
#include "game/services/trelm_util.h"

namespace game {

std::string GetPlacementName(TrelmAdPlacementType placement) {
  static const std::array<const char*, 14> kNames = {
      "试用黑豆", "每日奖励", "双倍奖励", "双倍奖励-挑战", "未定义", "黑豆充能", "随机黑豆",
      "看视频复活", "看视频跳过本关卡", "免费金币2", "复活币复活", "免费金币", "复活币icon", "多倍奖励"};
  const int i = static_cast<int>(placement);
  return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(i)] : "";
}

AdManager::AdManager(std::vector<std::pair<eAdNetwork, std::unique_ptr<IADAdapter>>> adapters)
    : adapters_(std::move(adapters)) {}

IADAdapter* AdManager::Adapter(eAdNetwork network) {
  for (auto& [n, adapter] : adapters_) {
    if (n == network) return adapter.get();
  }
  return nullptr;
}

bool AdManager::IsVideoAdAvailable(eAdNetwork network) {
  IADAdapter* adapter = Adapter(network);
  return adapter && adapter->IsVideoAdAvailable();
}

bool AdManager::IsVideoAdAvailable() {
  for (auto& [n, adapter] : adapters_) {
    if (adapter->IsVideoAdAvailable()) return true;
  }
  return false;
}

bool AdManager::IsFullscreenAdAvailable(eAdNetwork network) {
  IADAdapter* adapter = Adapter(network);
  return adapter && adapter->IsFullscreenAdAvailable();
}

bool AdManager::ShowFullscreenAd() {
  for (auto& [n, adapter] : adapters_) {
    if (adapter->ShowFullscreenAd()) return true;
  }
  return false;
}

void AdManager::ShowVideoAd(TrelmAdPlacementType placement, eAdNetwork network, std::function<void(bool)> callback) {
  engine::Log::Info("广告弹出！！！！");
  if (PluginManager::ads() != this || !IsVideoAdAvailable(eAdNetwork::Mediation) || !IsVideoAdAvailable(network)) {
    return;
  }
  Adapter(network)->ShowVideoAd(placement, std::move(callback));
  if (const PlayerLink& player = PluginManager::player(); player.setInterstitialLimit) {
    TrelmUtil* bridge = TrelmUtil::Instance();
    player.setInterstitialLimit(bridge ? bridge->isOpenFreq : 5);
  }
}

}  // namespace game
