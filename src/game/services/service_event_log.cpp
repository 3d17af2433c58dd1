/*
 * Appends each service event as one JSON line to a log file, opening the file anew for each call.
 */
#include "game/services/service_event_log.h"

#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace game {

const char* ServiceEventLog::kFileName = "service_events.jsonl";

void ServiceEventLog::Write(const char* sink, nlohmann::json fields) {
  // Set last, so it replaces a "sink" among the caller's fields.
  fields["sink"] = sink;
  std::ofstream out(engine::Application::persistentDataPath() / kFileName, std::ios::app);
  out << fields.dump() << '\n';
  if (!out) engine::Log::Warning("====>>Service event not written: ", fields.dump());
}

}  // namespace game
