#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace game {

/// The cross-promotion package's settings, read from the text resource
/// "config/MoreGamesSettingsJSON": {"Settings": {"GameName": ..., "GuiType": ...,
/// "AutomaticDownloadData": ..., "trackingFunction": ..., "LogMode": ...,
/// "DebugMode": ...}}; a member that is missing or of the wrong form keeps
/// its default. The server's address is the stored setting
/// `ServiceHosts::kMoreGames` (port 8888 when it names none), not a value
/// of this resource, so that it can be changed without a new build.
struct MoreGamesSettings {
  static constexpr const char* kResource = "config/MoreGamesSettingsJSON";
  static constexpr int kPort = 8888;

  std::string gameName;
  int guiType = 0;
  bool automaticDownloadData = false;
  bool trackingFunction = true;
  bool debugMode = false;
  bool logMode = false;

  /// The shipped resource applied over the defaults; the defaults (and an
  /// error line while logging is on) when it is missing.
  static MoreGamesSettings Load();
  /// Applies a settings text over these values.
  void LoadData(std::string_view text);

  /// The package's log: "More Games LOG: " and the message, only while
  /// `logMode` is on.
  template <class... Args>
  void Log(engine::LogLevel level, const Args&... args) const {
    if (!logMode) return;
    std::ostringstream line;
    line << "More Games LOG: ";
    (line << ... << args);
    engine::Log::Write(level, line.str());
  }
};

}  // namespace game
