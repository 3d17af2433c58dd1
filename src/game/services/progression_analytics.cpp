#include "game/services/progression_analytics.h"

#include "game/services/service_event_log.h"

namespace game {
namespace {

const char* StatusName(ProgressionAnalytics::Status status) {
  switch (status) {
    case ProgressionAnalytics::Status::Start: return "Start";
    case ProgressionAnalytics::Status::Complete: return "Complete";
    case ProgressionAnalytics::Status::Fail: return "Fail";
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
  ServiceEventLog::Write("progression", {{"status", StatusName(status)},
                                         {"progression", {progression1, progression2, progression3}},
                                         {"score", score}});
}

}  // namespace game
