#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"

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
/// The interstitial's placement name.
inline constexpr const char* kInterstitialPlacement = "插屏";

/// One ad network. Every operation has a harmless default, so an adapter
/// overrides only what its network offers. Main thread.
class IADAdapter {
 public:
  virtual ~IADAdapter() = default;
  virtual void Init() {}
  virtual bool ShowFullscreenAd() { return false; }
  virtual bool ShowFullscreenAd(const std::string& param) { return false; }
  virtual bool CacheFullscreenAd() { return false; }
  virtual bool CacheFullscreenAd(const std::string& param) { return false; }
  virtual bool ShowMoregames() { return false; }
  virtual bool CacheMoregames() { return false; }
  virtual void ShowVideoAd() {}
  /// Shows a rewarded video; the callback comes once, after its close.
  virtual void ShowVideoAd(TrelmAdPlacementType placement, std::function<void(bool)> callback) {}
  virtual void CacheVideoAd() {}
  virtual void ShowOfferwall() {}
  virtual bool IsOfferwallAvailable() { return false; }
  virtual bool IsVideoAdAvailable() { return false; }
  virtual bool IsFullscreenAdAvailable() { return false; }
  /// The player's consent: personalised ads and the advertising id only
  /// with it.
  virtual void SetConsent(bool personalised) {}

  eAdNetwork adNetwork = eAdNetwork::Test;

 protected:
  // Raise the hub's ad layer events, when it has handlers.
  void OnVideoAdStart();
  void OnVideoAdCancelled();
  void OnVideoAdFinished();
  void OnVirtualCurrencyEarned(int amount);
};

/// The ad layer's dispatcher over its network adapters (in the order given).
class AdManager {
 public:
  using AdapterTable = std::vector<std::pair<eAdNetwork, std::unique_ptr<IADAdapter>>>;

  /// Keeps the table and runs every adapter's `Init`.
  explicit AdManager(AdapterTable adapters);

  /// Shows a rewarded video when one of `network` is ready. Then the
  /// callback comes exactly once, after the close, with whether the reward
  /// was earned (a reward the network reports shortly after the close
  /// counts), and the player's interstitial countdown restarts. When none
  /// is ready, or the network fails to show it, the callback never comes.
  void ShowVideoAd(TrelmAdPlacementType placement, eAdNetwork network, std::function<void(bool)> callback);
  /// Every available adapter shows a video, or an offer wall.
  void ShowVideoAd();
  void ShowVideoAd(eAdNetwork network);
  void ShowOfferwall();
  void ShowOfferwall(eAdNetwork network);
  bool IsVideoAdAvailable(eAdNetwork network);
  bool IsVideoAdAvailable();
  bool IsOfferwallAvailable(eAdNetwork network);
  bool IsOfferwallAvailable();
  bool IsFullscreenAdAvailable(eAdNetwork network);
  /// Each asks the adapters in order and is true at the first that does it.
  bool ShowFullscreenAd();
  bool ShowFullscreenAd(const std::string& param);
  bool CacheFullscreenAd();
  bool CacheFullscreenAd(const std::string& param);
  bool ShowMoreGames();
  bool CacheMoreGames();
  void SetMaxFrequency(float frequency) { maxFrequency_ = frequency; }
  /// Hands the player's consent to every adapter.
  void SetConsent(bool personalised);

  IADAdapter* Adapter(eAdNetwork network);

  /// Raised at once by the adapters.
  engine::Sink<> OnVideoStart() { return engine::Sink(onVideoStart_); }
  engine::Sink<> OnVideoCancelled() { return engine::Sink(onVideoCancelled_); }
  engine::Sink<> OnVideoFinished() { return engine::Sink(onVideoFinished_); }
  engine::Sink<int> OnVirtualCurrencyEarned() { return engine::Sink(onVirtualCurrencyEarned_); }

 private:
  friend class IADAdapter;
  template <class Ask>
  bool FirstThat(Ask ask);

  AdapterTable adapters_;
  float maxFrequency_ = 0;
  engine::Event<> onVideoStart_;
  engine::Event<> onVideoCancelled_;
  engine::Event<> onVideoFinished_;
  engine::Event<int> onVirtualCurrencyEarned_;
};

}  // namespace game
