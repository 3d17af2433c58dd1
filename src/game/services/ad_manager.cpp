/*
 * Passes ad requests to a table of network adapters and turns their reports into events. A request
 * that names a network goes to that adapter alone, while the general ones walk the table in its
 * stored order. Adapters report through the manager that PluginManager currently holds, so they
 * need no pointer to it, and a report made while there is none is dropped.
 */
#include "game/services/ad_manager.h"

#include <array>

#include "engine/core/log.h"
#include "game/services/plugin_manager.h"
#include "game/services/trelm_util.h"

namespace game {

// The enum's value is the index into the table, so the two must keep the same order. Value 0 gives
// the first name; a negative value, or 14 and above, gives an empty string.
std::string GetPlacementName(TrelmAdPlacementType placement) {
  static constexpr std::array<const char*, 14> kNames = {
      "试用黑豆", "每日奖励", "双倍奖励", "双倍奖励-挑战", "未定义", "黑豆充能", "随机黑豆",
      "看视频复活", "看视频跳过本关卡", "免费金币2", "复活币复活", "免费金币", "复活币icon", "多倍奖励"};
  const int i = static_cast<int>(placement);
  return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(i)] : "";
}

void IADAdapter::OnVideoAdStart() {
  if (AdManager* ads = PluginManager::ads()) ads->onVideoStart_.Raise();
}

void IADAdapter::OnVideoAdCancelled() {
  if (AdManager* ads = PluginManager::ads()) ads->onVideoCancelled_.Raise();
}

void IADAdapter::OnVideoAdFinished() {
  if (AdManager* ads = PluginManager::ads()) ads->onVideoFinished_.Raise();
}

void IADAdapter::OnVirtualCurrencyEarned(int amount) {
  if (AdManager* ads = PluginManager::ads()) ads->onVirtualCurrencyEarned_.Raise(amount);
}

// Adapters are initialised in table order during construction, and each entry must hold one, since
// the pointers are used unchecked here and in the loops below.
AdManager::AdManager(AdapterTable adapters) : adapters_(std::move(adapters)) {
  for (auto& [network, adapter] : adapters_) adapter->Init();
}

// Returns null for a network that has no entry, so callers check first. The manager keeps
// ownership of the adapter.
IADAdapter* AdManager::Adapter(eAdNetwork network) {
  for (auto& [n, adapter] : adapters_) {
    if (n == network) return adapter.get();
  }
  return nullptr;
}

// Stops at the first adapter that answers true, so table order sets the priority. An empty table
// gives false.
template <class Ask>
bool AdManager::FirstThat(Ask ask) {
  for (auto& [n, adapter] : adapters_) {
    if (ask(*adapter)) return true;
  }
  return false;
}

void AdManager::ShowVideoAd(TrelmAdPlacementType placement, eAdNetwork network, std::function<void(bool)> callback) {
  engine::Log::Debug("广告弹出！！！！");
  // Mediation must have a video ready even when another network is asked for. On this early return
  // the callback is not called.
  if (PluginManager::ads() != this || !IsVideoAdAvailable(eAdNetwork::Mediation) || !IsVideoAdAvailable(network)) {
    return;
  }
  // Adapter cannot be null here, since the availability check above already found it.
  Adapter(network)->ShowVideoAd(placement, std::move(callback));
  if (const PlayerLink& player = PluginManager::player(); player.setInterstitialLimit) {
    TrelmUtil* bridge = TrelmUtil::Instance();
    // The limit comes from the bridge when there is one, and is 5 otherwise.
    player.setInterstitialLimit(bridge ? bridge->isOpenFreq : 5);
  }
}

void AdManager::ShowVideoAd() {
  if (!IsVideoAdAvailable()) return;
  for (auto& [n, adapter] : adapters_) {
    if (adapter->IsVideoAdAvailable()) adapter->ShowVideoAd();
  }
}

void AdManager::ShowVideoAd(eAdNetwork network) {
  // The availability check also covers a network without an adapter, so the result can be used
  // directly.
  if (IsVideoAdAvailable(network)) Adapter(network)->ShowVideoAd();
}

void AdManager::ShowOfferwall() {
  if (!IsOfferwallAvailable()) return;
  for (auto& [n, adapter] : adapters_) {
    if (adapter->IsOfferwallAvailable()) adapter->ShowOfferwall();
  }
}

void AdManager::ShowOfferwall(eAdNetwork network) {
  if (IsOfferwallAvailable(network)) Adapter(network)->ShowOfferwall();
}

bool AdManager::IsVideoAdAvailable(eAdNetwork network) {
  IADAdapter* adapter = Adapter(network);
  return adapter && adapter->IsVideoAdAvailable();
}

bool AdManager::IsVideoAdAvailable() {
  return FirstThat([](IADAdapter& a) { return a.IsVideoAdAvailable(); });
}

bool AdManager::IsOfferwallAvailable(eAdNetwork network) {
  IADAdapter* adapter = Adapter(network);
  return adapter && adapter->IsOfferwallAvailable();
}

bool AdManager::IsOfferwallAvailable() {
  return FirstThat([](IADAdapter& a) { return a.IsOfferwallAvailable(); });
}

bool AdManager::IsFullscreenAdAvailable(eAdNetwork network) {
  IADAdapter* adapter = Adapter(network);
  return adapter && adapter->IsFullscreenAdAvailable();
}

bool AdManager::ShowFullscreenAd() {
  // The question is itself the attempt to show: if the first adapter returns false and the second
  // true, a third is never tried.
  return FirstThat([](IADAdapter& a) { return a.ShowFullscreenAd(); });
}

bool AdManager::ShowFullscreenAd(const std::string& param) {
  return FirstThat([&](IADAdapter& a) { return a.ShowFullscreenAd(param); });
}

bool AdManager::CacheFullscreenAd() {
  return FirstThat([](IADAdapter& a) { return a.CacheFullscreenAd(); });
}

bool AdManager::CacheFullscreenAd(const std::string& param) {
  return FirstThat([&](IADAdapter& a) { return a.CacheFullscreenAd(param); });
}

bool AdManager::ShowMoreGames() {
  return FirstThat([](IADAdapter& a) { return a.ShowMoregames(); });
}

bool AdManager::CacheMoreGames() {
  return FirstThat([](IADAdapter& a) { return a.CacheMoregames(); });
}

void AdManager::SetConsent(bool personalised) {
  // Consent has to reach every adapter, so this loop does not stop early as FirstThat does.
  for (auto& [n, adapter] : adapters_) adapter->SetConsent(personalised);
}

}  // namespace game
