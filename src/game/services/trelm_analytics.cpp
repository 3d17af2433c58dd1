/*
 * Normalises an event's name and parameters, passes the event to the publisher bridge and counts
 * it under its final name. The name-only `logEvent` builds its parameters and calls the full form,
 * which does the sending; the two count readers look at the same `AnalyticsSession` the full form
 * writes to.
 */
#include "game/services/trelm_analytics.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/services/analytics_session.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

// Events the publisher reads as groups.
constexpr std::array<std::string_view, 7> kGrouped = {"levelFinished", "levelStarted",       "useCoin",
                                                      "viewVideoAds",  "getStars",           "onlineLevelStarted",
                                                      "onlineLevelFinished"};

std::string WithoutHyphens(std::string name) {
  name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
  return name;
}

}  // namespace

void TrelmAnalytics::logEvent(const std::string& name, bool isTimed) {
  const std::string plain = WithoutHyphens(name);
  logEvent(plain, Texts{{"eventName", plain}, {"eventId", plain}, {"isTimed", isTimed ? "True" : "False"}}, isTimed);
}

void TrelmAnalytics::logEvent(std::string name, Texts parameters, bool isTimed) {
  name = WithoutHyphens(std::move(name));
  // `try_emplace` keeps a value the caller supplied. These run before the prefix is added, so
  // "eventName" holds the ungrouped name.
  parameters.try_emplace("eventName", name);
  parameters.try_emplace("eventId", name);
  parameters.try_emplace("isTimed", isTimed ? "True" : "False");
  // Matches anywhere in the name and by case: "levelFinished" is not found in
  // "onlineLevelFinished", hence the separate entries for the online events.
  if (std::any_of(kGrouped.begin(), kGrouped.end(), [&](std::string_view g) { return name.find(g) != std::string::npos; })) {
    name = "group_" + name;
  }
  const nlohmann::json attributes(parameters);
  // Without a bridge the event is still logged and counted.
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->SendDataToTrelmBI("gameplay", name, attributes);
  engine::Log::Info("====>>LogEvent 1:", name, ",", attributes.dump());
  ++AnalyticsSession::Get().sentCounts[name];
}

int TrelmAnalytics::SentCount(const std::string& name) {
  AnalyticsSession* session = AnalyticsSession::Find();
  // No session yet means nothing was sent, so the count is 0.
  if (!session) return 0;
  auto it = session->sentCounts.find(name);
  return it == session->sentCounts.end() ? 0 : it->second;
}

std::map<std::string, int> TrelmAnalytics::SentCounts() {
  AnalyticsSession* session = AnalyticsSession::Find();
  if (!session) return {};
  return {session->sentCounts.begin(), session->sentCounts.end()};
}

}  // namespace game
