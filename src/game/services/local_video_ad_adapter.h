#pragma once

#include <functional>
#include <string>

#include "game/services/ad_manager.h"

namespace game {

/// The desktop's stand-in for the ad mediation SDK, behind the mediation
/// network. A rewarded video opens two frames after the request (muting
/// the mixer and freezing game time under "Blocker Popup"), runs
/// `videoSeconds` of real time and closes as its outcome says; the caller's
/// callback comes after the close. Interstitials load on the frame after
/// they are asked for and show as a line of the service event log. Driven
/// by `Poll` once per frame (the hub's Update).
class LocalVideoAdAdapter final : public IADAdapter {
 public:
  enum class Outcome {
    Finish,      ///< rewarded, then closed
    LateReward,  ///< closed, and rewarded `lateRewardSeconds` later
    Skip,        ///< closed without a reward
    ShowFails,   ///< available, but the SDK fails to show it
    NeverReady,  ///< no video is ever available
  };
  static constexpr const char* kAdSdk = "localmediation";
  /// How long after a close the answer waits for a reward that is still on its way.
  static constexpr double kLateRewardWaitSeconds = 1.0;
  /// The stored setting (string) of the stand-in's advertising id.
  static constexpr const char* kAdvertisingIdKey = "AdvertisingId";

  void Init() override;
  void SetOutcome(Outcome outcome) { outcome_ = outcome; }
  bool IsVideoAdAvailable() override { return outcome_ != Outcome::NeverReady; }
  void ShowVideoAd(TrelmAdPlacementType placement, std::function<void(bool)> callback) override;
  void CacheVideoAd() override {}
  bool IsFullscreenAdAvailable() override { return interstitialReady_; }
  bool ShowFullscreenAd() override;
  bool ShowFullscreenAd(const std::string&) override { return ShowFullscreenAd(); }
  bool CacheFullscreenAd() override;
  bool CacheFullscreenAd(const std::string&) override { return CacheFullscreenAd(); }
  void SetConsent(bool personalised) override;

  void Poll();
  bool isPlaying() const { return phase_ != Phase::Idle; }
  /// The user id the SDK holds: the advertising id with consent, else "".
  const std::string& uniqueuserid() const { return uniqueuserid_; }
  bool personalised() const { return personalised_; }

  double videoSeconds = 1.0;
  double lateRewardSeconds = 0.3;

 private:
  enum class Phase { Idle, Requested, Playing, Closed };
  void RequestInterstitial();
  void Opened();
  void Rewarded();
  void Closed();
  void ShowFailed();
  void Answer();
  /// `TurnVolume`: false mutes the mixer's music and sounds, true applies
  /// the player's switches again.
  static void TurnVolume(bool on);
  static void Blocker(bool shown);

  Outcome outcome_ = Outcome::Finish;
  Phase phase_ = Phase::Idle;
  int requestFrame_ = 0;
  double closeAt_ = 0;
  double lateRewardAt_ = -1;
  double answerBy_ = 0;
  float timeScaleBefore_ = 1;
  bool rewardGranted_ = false;
  std::string placementName_;
  std::function<void(bool)> showRewardVideoResult_;
  bool interstitialReady_ = false;
  int interstitialAskedFrame_ = -1;
  bool personalised_ = false;
  std::string uniqueuserid_;
};

}  // namespace game
