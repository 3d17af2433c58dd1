#include "game/services/trelm_util.h"

#include "engine/core/game_object.h"
#include "game/services/service_event_log.h"

namespace game {

TrelmUtil* TrelmUtil::GetInstance() {
  engine::GameObject* host = engine::GameObject::Find("PluginManager");
  return host ? host->GetComponent<TrelmUtil>() : nullptr;
}

void TrelmUtil::SendGAEvent_Resource(int flow, const std::string& currency, float amount, const std::string& itemType,
                                     const std::string& itemId) {
  if (!(amount > 0)) return;
  ServiceEventLog::Write("ga_resource", {{"flow", flow}, {"currency", currency}, {"amount", amount},
                                         {"itemType", itemType}, {"itemId", itemId}});
}

void TrelmUtil::SendGAEvent_RewardADStart(const std::string& adSdk, const std::string& placement) {
  ServiceEventLog::Write("ga_reward_ad_start", {{"adSdk", adSdk}, {"placement", placement}});
}

void TrelmUtil::SendGAEvent_RewardADComplete(const std::string& adSdk, const std::string& placement) {
  ServiceEventLog::Write("ga_reward_ad_complete", {{"adSdk", adSdk}, {"placement", placement}});
}

}  // namespace game
