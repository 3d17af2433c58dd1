#include "game/services/analytics_manager.h"

#include <nlohmann/json.hpp>

#include "game/services/service_event_log.h"

namespace game {

void AnalyticsManager::Initialize() { initialized_ = true; }

void AnalyticsManager::LogEvent(const std::string& name) {
  if (!initialized_) return;
  ServiceEventLog::Write("analytics", {{"event", name}});
}

void AnalyticsManager::LogEvent(const std::string& name, const ValueTable& parameters) {
  if (!initialized_) return;
  nlohmann::json texts = nlohmann::json::object();
  for (const auto& [key, value] : parameters.values()) {
    if (auto text = parameters.GetText(key)) texts[key] = *text;
  }
  ServiceEventLog::Write("analytics", {{"event", name}, {"parameters", texts}});
}

}  // namespace game
