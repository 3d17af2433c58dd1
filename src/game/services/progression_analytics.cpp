/*
 * Turns analytics calls into JSON lines for the service event log under the sink "progression".
 * Nothing is kept between calls, and no call checks that Initialize came first.
 */
#include "game/services/progression_analytics.h"

#include "game/services/service_event_log.h"

namespace game {
namespace {

// The names are written to the log as they are, so changing one changes what readers of the log
// must look for.
const char* StatusName(ProgressionAnalytics::Status status) {
  switch (status) {
    case ProgressionAnalytics::Status::Start: return "Start";
    case ProgressionAnalytics::Status::Complete: return "Complete";
    case ProgressionAnalytics::Status::Fail: return "Fail";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "";
}

const char* ActionName(ProgressionAnalytics::AdAction action) {
  switch (action) {
    case ProgressionAnalytics::AdAction::Request: return "Request";
    case ProgressionAnalytics::AdAction::RewardReceived: return "RewardReceived";
    case ProgressionAnalytics::AdAction::Show: return "Show";
  }
  return "";
}

}  // namespace

void ProgressionAnalytics::Initialize() { ServiceEventLog::Write("progression", {{"event", "initialize"}}); }

void ProgressionAnalytics::DesignEvent(const std::string& name) {
  ServiceEventLog::Write("progression", {{"design", name}});
}

void ProgressionAnalytics::ProgressionEvent(Status status, const std::string& progression1,
                                            const std::string& progression2, const std::string& progression3,
                                            int score) {
  // The three strings become a JSON array, and an unused level stays in it as "", so the array has
  // three entries in any case.
  ServiceEventLog::Write("progression", {{"status", StatusName(status)},
                                         {"progression", {progression1, progression2, progression3}},
                                         {"score", score}});
}

void ProgressionAnalytics::AdEvent(AdAction action, AdType type, const std::string& adSdk,
                                   const std::string& placement) {
  // The type is a two-way choice: a new AdType would be logged as "Interstitial" until it gets its
  // own case here.
  ServiceEventLog::Write("progression", {{"ad", ActionName(action)},
                                         {"type", type == AdType::RewardedVideo ? "RewardedVideo" : "Interstitial"},
                                         {"adSdk", adSdk},
                                         {"placement", placement}});
}

}  // namespace game
