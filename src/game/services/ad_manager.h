#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

enum class eAdNetwork { Test = 0, Mediation = 1 };

/// The rewarded-video placements.
enum class TrelmAdPlacementType {
  TryBlob = 0, dailyReward = 1, DoubleRewardForDailyReward = 2, DoubleRewardForOnlineReward = 3, elementAdder = 4,
  BuyEnergy = 5, RandomBlob = 6, ContinueFromCheckPoint = 7, NextLevel = 8, ShopItemForCoin = 9,
  ShopItemForToken = 10, MainMenuForCoin = 11, ContainerPanelForToken = 12, VideoSpin = 13
};

/// The placement name the ad SDK receives; empty outside 0..13.
std::string GetPlacementName(TrelmAdPlacementType placement);

/// One ad network.
class IADAdapter {
 public:
  virtual ~IADAdapter() = default;
  virtual bool IsVideoAdAvailable() { return false; }
  /// Shows a rewarded video; the callback comes once, at its close.
  virtual void ShowVideoAd(TrelmAdPlacementType placement, std::function<void(bool)> callback) {}
  virtual bool IsFullscreenAdAvailable() { return false; }
  virtual bool ShowFullscreenAd() { return false; }

  eAdNetwork adNetwork = eAdNetwork::Test;
};

/// The ad layer's dispatcher over its network adapters.
class AdManager {
 public:
  explicit AdManager(std::vector<std::pair<eAdNetwork, std::unique_ptr<IADAdapter>>> adapters);

  /// Shows a rewarded video when one of `network` is ready. Then the callback
  /// comes exactly once, at the close, with whether the reward was earned,
  /// and the player's interstitial countdown restarts. When none is ready
  /// nothing happens and the callback never comes.
  void ShowVideoAd(TrelmAdPlacementType placement, eAdNetwork network, std::function<void(bool)> callback);
  bool IsVideoAdAvailable(eAdNetwork network);
  bool IsVideoAdAvailable();
  bool IsFullscreenAdAvailable(eAdNetwork network);
  /// Asks the adapters in order; true at the first that shows one.
  bool ShowFullscreenAd();

  IADAdapter* Adapter(eAdNetwork network);

 private:
  std::vector<std::pair<eAdNetwork, std::unique_ptr<IADAdapter>>> adapters_;
};

}  // namespace game
