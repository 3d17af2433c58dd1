#pragma once

#include <functional>
#include <optional>

#include "game/services/ad_manager.h"

namespace game {

/// The desktop's stand-in for the ad mediation SDK's rewarded videos. A
/// video opens on the frame after the request (freezing game time), runs
/// `videoSeconds` of real time and closes with the set outcome; the caller's
/// callback comes at the close. Driven by `Poll` once per frame.
class LocalVideoAdAdapter final : public IADAdapter {
 public:
  enum class Outcome { Finish, Skip, NeverReady };

  LocalVideoAdAdapter();

  void SetOutcome(Outcome outcome) { outcome_ = outcome; }
  bool IsVideoAdAvailable() override { return outcome_ != Outcome::NeverReady; }
  void ShowVideoAd(TrelmAdPlacementType placement, std::function<void(bool)> callback) override;
  void Poll();
  bool isPlaying() const { return phase_ != Phase::Idle; }

  double videoSeconds = 1.0;
  /// Covers the screen during a video (true) and uncovers it (false); the
  /// screen layer sets it to open and close "Blocker Popup".
  std::function<void(bool shown)> blockerHook;

 private:
  enum class Phase { Idle, Requested, Playing };
  void Close();

  Outcome outcome_ = Outcome::Finish;
  Phase phase_ = Phase::Idle;
  int requestFrame_ = 0;
  double closeAt_ = 0;
  bool rewardGranted_ = false;
  std::string placementName_;
  std::function<void(bool)> showRewardVideoResult_;
};

}  // namespace game
