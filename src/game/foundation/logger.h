#pragma once

#include "engine/core/log.h"

namespace game {

/// The game's log switches over the engine's log: while a level's switch is
/// on, lines written here go to `engine::Log` at that level (its arguments
/// streamed one after another, as there); otherwise nothing happens. All are
/// on from start-up; the hidden developer panel switches them on again.
class Logger {
 public:
  static inline bool enabledLog = true;
  static inline bool enabledError = true;
  static inline bool enabledWarning = true;

  template <class... Args>
  static void Log(const Args&... args) {
    if (enabledLog) engine::Log::Info(args...);
  }
  template <class... Args>
  static void LogWarning(const Args&... args) {
    if (enabledWarning) engine::Log::Warning(args...);
  }
  template <class... Args>
  static void LogError(const Args&... args) {
    if (enabledError) engine::Log::Error(args...);
  }
  static void EnableLog() { enabledLog = enabledError = enabledWarning = true; }
};

}  // namespace game
