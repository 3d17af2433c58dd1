/*
 * Writes each log line to stderr and to an optional sink, with one mutex guarding the sink, the
 * echo flag and the output.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// A local static is made on first use, so logging works even during static initialisation.
std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
bool& EchoToStderr() {
  static bool echo = true;
  return echo;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "[debug] ";
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  std::lock_guard lock(LogMutex());
  if (EchoToStderr() && level != LogLevel::Debug) {
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
  }
  // Runs with the mutex held, so a sink must not call Log itself.
  if (CurrentSink()) CurrentSink()(level, line);
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(LogMutex());
  // After the swap the parameter holds the previous sink.
  std::swap(CurrentSink(), sink);
  return sink;
}

void Log::SetEchoToStderr(bool echo) {
  std::lock_guard lock(LogMutex());
  EchoToStderr() = echo;
}

}  // namespace engine
