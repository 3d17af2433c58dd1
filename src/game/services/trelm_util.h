#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace game {

/// The publisher bridge, on the scene object named "PluginManager". Only the
/// events this build sends are here; each goes to the service event log.
class TrelmUtil : public engine::Behaviour {
 public:
  /// The bridge on "PluginManager", or null when that object is missing.
  static TrelmUtil* GetInstance();

  /// A resource event: flow 1 source, 2 sink. Dropped unless amount > 0.
  void SendGAEvent_Resource(int flow, const std::string& currency, float amount, const std::string& itemType,
                            const std::string& itemId);
  void SendGAEvent_RewardADStart(const std::string& adSdk, const std::string& placement);
  void SendGAEvent_RewardADComplete(const std::string& adSdk, const std::string& placement);

  /// Won levels between interstitials (the region answer may change it).
  int isOpenFreq = 5;
};

}  // namespace game
