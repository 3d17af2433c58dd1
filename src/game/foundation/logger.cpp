/*
 * Passes a message to the engine's log at its level, or drops it while that level's switch is off.
 */
#include "game/foundation/logger.h"

#include "engine/core/log.h"

namespace game {

void Logger::Log(std::string_view msg) {
  if (enabledLog) engine::Log::Info(msg);
}
void Logger::LogWarning(std::string_view msg) {
  if (enabledWarning) engine::Log::Warning(msg);
}
void Logger::LogError(std::string_view msg) {
  if (enabledError) engine::Log::Error(msg);
}

}  // namespace game
