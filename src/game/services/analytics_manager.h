#pragma once

#include <any>
#include <optional>
#include <string>

#include "game/foundation/value_table.h"

namespace game {

/// The analytics front every subsystem calls. Each event goes, every value
/// as text, to the event analytics service (the service event log's
/// "analytics" lines) and to the publisher's channel (`TrelmAnalytics`).
/// Events before `Initialize` are lost, except the once-only ones: those
/// wait and go out at `Initialize`. The session belongs to the running
/// engine. Main thread.
class AnalyticsManager {
 public:
  /// Starts the session and sends the once-only events that waited for it;
  /// later calls do nothing.
  static void Initialize();
  static bool initialized();
  /// Fire and forget.
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const ValueTable& parameters);
  static void LogEvent(const std::string& name, const std::string& parameter, std::any value);
  /// As LogEvent, once per stored player state: the flag is a protected-store
  /// bool named after the event, stored when the event goes out. Without the
  /// player's store the event goes out once per run.
  static void LogEventOnce(const std::string& name);
  static void LogEventOnce(const std::string& name, const ValueTable& parameters);
  static void LogEventOnce(const std::string& name, const std::string& parameter, std::any value);
  /// Whether the event's once-flag is stored; stores it when it is not.
  static bool DidILogThisEvent(const std::string& name);

 private:
  static void Send(const std::string& name, const std::optional<ValueTable>& parameters);
  static void SendOnce(const std::string& name, std::optional<ValueTable> parameters);
};

}  // namespace game
