#pragma once

#include <string_view>

namespace game {

/// The game's log switches: each level goes to the engine's log while its
/// switch is on. All are on from start-up.
class Logger {
 public:
  static inline bool enabledLog = true;
  static inline bool enabledError = true;
  static inline bool enabledWarning = true;

  static void Log(std::string_view msg);
  static void LogWarning(std::string_view msg);
  static void LogError(std::string_view msg);
  static void EnableLog() { enabledLog = enabledError = enabledWarning = true; }
};

}  // namespace game
