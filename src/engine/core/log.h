#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

/// Debug lines tell what a developer may want to follow (a retry, a skipped
/// step); they reach the sink only, never stderr.
enum class LogLevel { Debug, Info, Warning, Error };

/// The engine's log. Lines go to stderr and to an optional sink (tests and
/// tools capture them). May be called from any thread; the sink is called on
/// the thread that logs.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  /// Logs the arguments streamed one after another: Log::Info("Loaded ", name).
  template <class... Args>
  static void Debug(const Args&... args) { Write(LogLevel::Debug, Join(args...)); }
  template <class... Args>
  static void Info(const Args&... args) { Write(LogLevel::Info, Join(args...)); }
  template <class... Args>
  static void Warning(const Args&... args) { Write(LogLevel::Warning, Join(args...)); }
  template <class... Args>
  static void Error(const Args&... args) { Write(LogLevel::Error, Join(args...)); }

  static void Write(LogLevel level, std::string_view line);

  /// Replaces the sink (an empty one removes it). Returns the previous sink.
  static Sink SetSink(Sink sink);
  /// Whether lines also go to stderr (on by default).
  static void SetEchoToStderr(bool echo);

 private:
  template <class... Args>
  static std::string Join(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
  }
};

}  // namespace engine
