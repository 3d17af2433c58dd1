#pragma once

#include <string>

#include "game/foundation/value_table.h"

namespace game {

/// The analytics front every subsystem calls. Events before `Initialize`
/// are lost; after it each event goes to the service event log as the
/// analytics service would have received it, every value as text.
class AnalyticsManager {
 public:
  /// Starts the session; later calls do nothing.
  static void Initialize();
  static bool initialized() { return initialized_; }
  /// Fire and forget.
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const ValueTable& parameters);

 private:
  static inline bool initialized_ = false;
};

}  // namespace game
