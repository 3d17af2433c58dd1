#pragma once

#include <functional>

namespace game {

/// What the services read of and write to the player's state. The player
/// layer sits above the services, so it hands these to the service hub when
/// the hub is made (`Profile::ConnectServices`). Left empty, the device
/// counts as offline, the interstitial switch keeps its value and nothing is
/// written.
struct PlayerLink {
  /// The connectivity check: sign-in asks nothing of the network while it says no.
  std::function<bool()> isOnline;
  /// The player data's switch that lets interstitials open (read on the hub's first frame).
  std::function<bool()> interstitialsShouldOpen;
  /// Restarts the count of won levels between two interstitials.
  std::function<void(int wonLevels)> setInterstitialLimit;
};

}  // namespace game
