#include "game/services/trelm_util.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/foundation/logger.h"
#include "game/services/analytics_manager.h"
#include "game/services/progression_analytics.h"
#include "game/services/service_event_log.h"

namespace game {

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

void TrelmUtil::TEALogEvent(const std::string&, ValueTable) {
  // The publisher's TEA stream is not transmitted and nothing of it is kept.
}

void TrelmUtil::TEALevelStart(bool isOnline, const std::string& levelId) {
  TEALogEvent("gt_start_play", {{"ectype_type", std::string(isOnline ? "线上关卡" : "普通关卡")}, {"ectype_id", levelId}});
}

void TrelmUtil::LogEventViewAds(const std::string& placement, bool result, const std::string& reward) {
  AnalyticsManager::LogEvent("viewVideoAds", ValueTable{{"type", placement}, {"result", result}, {"for", reward}});
  if (result) TEALogEvent("gt_ad_show", {{"ad_position", placement}});
}

void TrelmUtil::LogEventNewOwnLevel(int amount) {
  Logger::Log("====>>NewOwnLevel:" + std::to_string(amount));
  AnalyticsManager::LogEvent("createNewOwnLevel", ValueTable{{"amount", amount}});
}

void TrelmUtil::TEAModuleConversion(int moduleId, const std::string& moduleName) {
  TEALogEvent("gt_module_conversion", {{"module_id", moduleId}, {"module_name", moduleName}});
}

void TrelmUtil::TEATutorialAction(int step, const std::string& label) {
  engine::Log::Info("====>>TEATutorialAction:", label);
  ValueTable parameters{{"guide_id", step}, {"guide_name", label}, {"lev", 1}};
  engine::PlayerPrefs::SetInt("trelm_tutorial", step);
  AnalyticsManager::LogEvent("trelm_tutorial", parameters);
  ProgressionAnalytics::DesignEvent("TrelmTutorial:Step_" + std::to_string(step) + ":Complete");
  SendDataToTrelmBI("login", "guide_end_" + std::to_string(step), {{"guide_num", step}});
}

void TrelmUtil::SendDataToTrelmBI(const std::string& action, const std::string& actionName,
                                  nlohmann::json attributes) {
  nlohmann::json record = {{"action", action}, {"action_name", actionName}};
  if (!attributes.is_null()) record["attributes"] = std::move(attributes);
  ServiceEventLog::Write("bi", std::move(record));
}

void TrelmUtil::SendRegionInfo() { ServiceEventLog::Write("region_query", nlohmann::json::object()); }

void TrelmUtil::LoginPublisherSdk() { engine::Log::Info("====>>LoginPublisherSdk"); }

}  // namespace game
