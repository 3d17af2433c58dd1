#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/singleton_behaviour.h"
#include "game/foundation/value_table.h"

namespace game {

/// The publisher bridge, on the scene object named "PluginManager". Only the
/// events this build sends are here; each goes to the service event log.
class TrelmUtil : public engine::Behaviour {
 public:
  /// The bridge (it sits on "PluginManager"; the publisher's `GetInstance`):
  /// the recorded one, else the first active one in the loaded scenes; null
  /// when there is none.
  static TrelmUtil* Instance() { return engine::FindSingleton<TrelmUtil>(engine::SingletonSearch::Active); }

  /// A resource event: flow 1 source, 2 sink. Dropped unless amount > 0.
  void SendGAEvent_Resource(int flow, const std::string& currency, float amount, const std::string& itemType,
                            const std::string& itemId);
  void SendGAEvent_RewardADStart(const std::string& adSdk, const std::string& placement);
  void SendGAEvent_RewardADComplete(const std::string& adSdk, const std::string& placement);

  /// A tutorial step done: logged, stored as "trelm_tutorial", and sent to
  /// the analytics, the design stream and the BI endpoint.
  void TEATutorialAction(int step, const std::string& label);
  void TEAModuleConversion(int moduleId, const std::string& moduleName);
  /// A rewarded video ended: "viewVideoAds" with its placement's name, whether
  /// it was watched to the end and what it was for; a watched one also makes
  /// an ad-show record of the TEA stream.
  void LogEventViewAds(const std::string& placement, bool result, const std::string& reward);
  /// An own level was saved for the first time; `amount`: the own levels with it.
  void LogEventNewOwnLevel(int amount);
  /// A run of a level begins: "gt_start_play" on the TEA stream.
  void TEALevelStart(bool isOnline, const std::string& levelId);
  /// The publisher's TEA stream, which this game does not transmit.
  void TEALogEvent(const std::string& name, ValueTable parameters = {});
  /// One business-intelligence record.
  void SendDataToTrelmBI(const std::string& action, const std::string& actionName,
                         nlohmann::json attributes = nullptr);
  /// Starts the region query (the interstitial frequency comes back in it).
  void SendRegionInfo();
  void LoginPublisherSdk();

  /// Won levels between interstitials (the region answer may change it).
  int isOpenFreq = 5;
  /// Real seconds since start-up when the current level began.
  double levelStartTime = 0;
};

}  // namespace game
