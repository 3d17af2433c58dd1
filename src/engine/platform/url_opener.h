#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace engine {

/// Opens web addresses with the platform's URL handler. Only http:// and
/// https:// addresses are opened: anything else (market://, file://, a
/// command) is logged and refused. On the desktop `xdg-open` is started with
/// the address as its one argument, never through a shell; without it on
/// PATH, or without a desktop window (headless runs), the address is only
/// logged. Main thread.
class UrlOpener {
 public:
  /// The running engine's (the platform system's).
  static UrlOpener& Current();
  /// Shorthand for `Current().Open(url)`.
  static bool OpenURL(std::string_view url);

  explicit UrlOpener(bool launch);
  ~UrlOpener();

  /// True when the address was handed to the handler or logged as opened;
  /// false when it was refused.
  bool Open(std::string_view url);
  /// Whether `url` is an address this opener hands on.
  static bool IsOpenable(std::string_view url);
  /// Once per frame: collects the handlers that have ended.
  void ReapChildren();

 private:
  bool launch_;
  std::vector<pid_t> children_;
};

}  // namespace engine
