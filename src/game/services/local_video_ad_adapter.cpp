#include "game/services/local_video_ad_adapter.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/services/plugin_manager.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {
constexpr const char* kAdSdk = "localads";
}

LocalVideoAdAdapter::LocalVideoAdAdapter() { adNetwork = eAdNetwork::Mediation; }

void LocalVideoAdAdapter::ShowVideoAd(TrelmAdPlacementType placement, std::function<void(bool)> callback) {
  placementName_ = GetPlacementName(placement);
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->SendGAEvent_RewardADStart(kAdSdk, placementName_);
  if (!IsVideoAdAvailable()) return;
  rewardGranted_ = false;
  PluginManager::SetVideoShow(true);
  // A later request replaces the earlier one: only the latest is answered.
  showRewardVideoResult_ = std::move(callback);
  phase_ = Phase::Requested;
  requestFrame_ = engine::Time::frameCount();
  if (blockerHook) blockerHook(true);
}

void LocalVideoAdAdapter::Poll() {
  if (phase_ == Phase::Requested && engine::Time::frameCount() > requestFrame_) {
    engine::Time::SetTimeScale(0);
    phase_ = Phase::Playing;
    closeAt_ = engine::Time::realtimeSinceStartup() + videoSeconds;
    engine::Log::Info("====>>Reward video opened: ", placementName_);
  } else if (phase_ == Phase::Playing && engine::Time::realtimeSinceStartup() >= closeAt_) {
    if (outcome_ == Outcome::Finish) {
      rewardGranted_ = true;
      PluginManager::SetVideoShow(false);
    }
    Close();
  }
}

void LocalVideoAdAdapter::Close() {
  phase_ = Phase::Idle;
  engine::Time::SetTimeScale(1);
  if (blockerHook) blockerHook(false);
  PluginManager::SetVideoShow(false);
  engine::Log::Info("====>>Reward video closed, rewarded: ", rewardGranted_ ? "True" : "False");
  // The callback may ask for the next video, which replaces these.
  auto callback = std::exchange(showRewardVideoResult_, nullptr);
  const bool granted = rewardGranted_;
  const std::string placement = placementName_;
  if (callback) callback(granted);
  if (granted) {
    if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->SendGAEvent_RewardADComplete(kAdSdk, placement);
  }
}

}  // namespace game
