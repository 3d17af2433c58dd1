/*
 * Plays rewarded videos and interstitials as a small state machine that Poll moves on. A video
 * goes from Idle through Requested and Playing to Closed, and Answer brings it back to Idle and
 * runs the caller's callback. Opened mutes the sound and freezes game time, and Closed undoes
 * both, so the timing runs on real time and frame counts. The reward may come before or after the
 * close, and rewardGranted_ carries it to Answer. Interstitials keep their own ready flag and
 * request frame, apart from the video's phase.
 */
#include "game/services/local_video_ad_adapter.h"

#include <random>
#include <utility>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/logger.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/services/plugin_manager.h"
#include "game/services/service_event_log.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

std::string AdvertisingId() {
  // A stored id of the right length is used again, so it stays the same between runs; anything
  // else is replaced and stored.
  std::string id = engine::PlayerPrefs::GetString(LocalVideoAdAdapter::kAdvertisingIdKey, "");
  if (id.size() == 32) return id;
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  id.clear();
  for (int i = 0; i < 32; ++i) id += kHex[device() % 16];
  engine::PlayerPrefs::SetString(LocalVideoAdAdapter::kAdvertisingIdKey, id);
  return id;
}

}  // namespace

void LocalVideoAdAdapter::Init() {
  adNetwork = eAdNetwork::Mediation;
  // The advertising id waits for the player's consent (SetConsent).
  uniqueuserid_.clear();
  Logger::Log("====>>Mediation: initialised with the rewarded video and interstitial units");
  RequestInterstitial();
}

void LocalVideoAdAdapter::SetConsent(bool personalised) {
  personalised_ = personalised;
  // Withdrawing consent clears the id held here but not the stored setting, so a later consent
  // brings back the same id.
  uniqueuserid_ = personalised ? AdvertisingId() : std::string();
  ServiceEventLog::Write("ads", {{"consent", personalised}});
}

void LocalVideoAdAdapter::ShowVideoAd(TrelmAdPlacementType placement, std::function<void(bool)> callback) {
  placementName_ = GetPlacementName(placement);
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->SendGAEvent_RewardADStart(kAdSdk, placementName_);
  if (!IsVideoAdAvailable()) return;
  // An earlier video's answer still waiting for its reward is given now.
  if (phase_ == Phase::Closed) Answer();
  // Clears what an earlier video left, so its reward cannot count for this one.
  rewardGranted_ = false;
  lateRewardAt_ = -1;
  PluginManager::SetVideoShow(true);
  // A later request replaces the earlier one: only the latest is answered.
  showRewardVideoResult_ = std::move(callback);
  // While a video is requested or playing no second one starts; the new callback simply takes over
  // that video's answer.
  if (phase_ == Phase::Idle) {
    Blocker(true);
    phase_ = Phase::Requested;
    requestFrame_ = engine::Time::frameCount();
  }
}

void LocalVideoAdAdapter::Poll() {
  const double now = engine::Time::realtimeSinceStartup();
  // The SDK answers two frames after the request, once the blocker has begun to open.
  if (phase_ == Phase::Requested && engine::Time::frameCount() > requestFrame_ + 1) {
    if (outcome_ == Outcome::ShowFails) {
      ShowFailed();
    } else {
      Opened();
    }
  } else if (phase_ == Phase::Playing && now >= closeAt_) {
    // The reward goes first here, so Closed finds it granted and answers in the same call.
    if (outcome_ == Outcome::Finish) Rewarded();
    if (outcome_ == Outcome::LateReward) lateRewardAt_ = now + lateRewardSeconds;
    Closed();
  }
  // Checked before the deadline below, so a reward due in the same poll still counts. With the
  // default times, a video closing at 5.0 is rewarded at about 5.3, well before the wait ends at
  // about 6.0.
  if (lateRewardAt_ >= 0 && now >= lateRewardAt_) {
    lateRewardAt_ = -1;
    Rewarded();
  }
  if (phase_ == Phase::Closed && now >= answerBy_) Answer();

  // Waits for a later frame than the request, so an interstitial is never ready in the frame that
  // asked for it.
  if (!interstitialReady_ && interstitialAskedFrame_ >= 0 && engine::Time::frameCount() > interstitialAskedFrame_) {
    interstitialReady_ = true;
    interstitialAskedFrame_ = -1;
  }
}

void LocalVideoAdAdapter::Opened() {
  TurnVolume(false);
  // Must be read before the scale is set to 0, because Closed puts this value back.
  timeScaleBefore_ = engine::Time::timeScale();
  engine::Log::Debug("Reward video opened before timescale 0: ", timeScaleBefore_);
  engine::Time::SetTimeScale(0);
  engine::Log::Debug("Reward video opened after timescale 0: ", engine::Time::timeScale());
  Logger::Log("====>>Reward video opened: ", placementName_);
  phase_ = Phase::Playing;
  // Real time, since game time stands still while the video plays.
  closeAt_ = engine::Time::realtimeSinceStartup() + videoSeconds;
  OnVideoAdStart();
}

void LocalVideoAdAdapter::Rewarded() {
  rewardGranted_ = true;
  Logger::Log("====>>Reward video rewarded: ", placementName_);
  PluginManager::SetVideoShow(false);
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->SendAdjustNormalEvent(AdjustEventType::MediationVideosWatched);
  // During play the answer is left to Closed, which first restores sound and time. After the close
  // the waiting answer goes out now.
  if (phase_ == Phase::Closed) Answer();
}

void LocalVideoAdAdapter::Closed() {
  TurnVolume(true);
  // What was paused before the video stays paused.
  engine::Time::SetTimeScale(timeScaleBefore_);
  Blocker(false);
  Logger::Log("====>>Reward video closed, rewarded: ", rewardGranted_ ? "True" : "False");
  PluginManager::SetVideoShow(false);
  phase_ = Phase::Closed;
  // The network may report the reward just after the close; the answer waits for it a little.
  answerBy_ = engine::Time::realtimeSinceStartup() + (rewardGranted_ ? 0 : kLateRewardWaitSeconds);
  if (rewardGranted_) Answer();
}

// Opened has not run on this path, so there is no time scale to restore. The callback is dropped
// without being called.
void LocalVideoAdAdapter::ShowFailed() {
  Logger::Log("====>>Reward video failed to show: ", placementName_);
  Blocker(false);
  TurnVolume(true);
  PluginManager::SetVideoShow(false);
  showRewardVideoResult_ = nullptr;
  phase_ = Phase::Idle;
}

void LocalVideoAdAdapter::Answer() {
  // Idle comes before the callback, so a ShowVideoAd made from inside it starts a new video. The
  // reward and placement are copied for the same reason: that call overwrites the members.
  phase_ = Phase::Idle;
  // The callback may ask for the next video, which replaces these.
  auto callback = std::exchange(showRewardVideoResult_, nullptr);
  const bool granted = rewardGranted_;
  const std::string placement = placementName_;
  if (callback) callback(granted);
  OnVideoAdFinished();
  // The finish notice above goes out with or without a reward; the completion events are for
  // rewarded videos only.
  if (!granted) return;
  if (TrelmUtil* bridge = TrelmUtil::Instance()) {
    bridge->SendGAEvent_RewardADComplete(kAdSdk, placement);
    bridge->ChangeAdjustSaveData(AdjustEventType::WatchADMoreThan10Times);
  }
}

void LocalVideoAdAdapter::RequestInterstitial() {
  // Does nothing when one is loaded or already asked for, so callers may repeat it freely; -1
  // means no request is open.
  if (!interstitialReady_ && interstitialAskedFrame_ < 0) interstitialAskedFrame_ = engine::Time::frameCount();
}

bool LocalVideoAdAdapter::CacheFullscreenAd() {
  RequestInterstitial();
  return true;
}

bool LocalVideoAdAdapter::ShowFullscreenAd() {
  // Only Poll makes an interstitial ready, so this request cannot help the present call, which
  // still logs the failure.
  if (!interstitialReady_) RequestInterstitial();
  if (interstitialReady_) {
    interstitialReady_ = false;
    ServiceEventLog::Write("ads", {{"interstitial", "shown"}, {"placement", kInterstitialPlacement}});
  } else {
    Logger::Log("====>>Interstitial failed to show: none is loaded");
  }
  // Shown or failed, the next one is asked for at once.
  RequestInterstitial();
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->SendGAEvent_InterstitialAD(kAdSdk, kInterstitialPlacement);
  return true;
}

void LocalVideoAdAdapter::TurnVolume(bool on) {
  if (on) {
    // The muted levels are not remembered; the player's own settings are applied again, so a
    // switch changed in the meantime is respected.
    if (const PlayerLink& player = PluginManager::player(); player.applySoundSettings) player.applySoundSettings();
  } else if (AudioConfigDatabase* audio = AudioConfigDatabase::Instance(); audio && audio->audioMixer) {
    audio->audioMixer->SetFloat(AudioConfigDatabase::kMusicVolume, -80);
    audio->audioMixer->SetFloat(AudioConfigDatabase::kSoundVolume, -80);
  }
  engine::Log::Debug("Sound under video ad : ", on ? "on" : "off");
}

void LocalVideoAdAdapter::Blocker(bool shown) {
  VrelPanelManagerBase* screens = VrelPanelManagerBase::Instance();
  // Without a panel manager the video runs with no blocker popup.
  if (!screens) return;
  if (shown) {
    screens->OpenPopup(VrelPanelManagerBase::kBlockerPopup);
  } else {
    screens->ClosePopup(VrelPanelManagerBase::kBlockerPopup);
  }
}

}  // namespace game
