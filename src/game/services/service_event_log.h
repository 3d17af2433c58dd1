#pragma once

#include <nlohmann/json.hpp>

namespace game {

/// What the outside services would have been sent: one JSON object per line
/// in "service_events.jsonl" in the data folder, so that a test or a person
/// can read it.
class ServiceEventLog {
 public:
  /// Appends {"sink": sink, ...fields} as one line. Fire and forget.
  static void Write(const char* sink, nlohmann::json fields);
  static const char* kFileName;
};

}  // namespace game
