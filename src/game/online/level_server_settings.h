#pragma once

#include <string>
#include <string_view>

namespace game {

/// Where the level server is: a base address (scheme and host, as
/// "http://127.0.0.1" or "https://levels.example") and its two ports, from
/// the stored settings. HTTPS is used wherever the host says so.
struct LevelServerSettings {
  static constexpr const char* kHostKey = "LevelServerHost";
  static constexpr const char* kPortKey = "LevelServerPort";
  static constexpr const char* kUploadPortKey = "LevelServerUploadPort";
  /// The local level server (tools/level_server) on this machine.
  static constexpr const char* kDefaultHost = "http://127.0.0.1";

  std::string baseAddress = kDefaultHost;
  int port = 1200;
  int uploadPort = 1201;
  /// Of each request, connection included: a server that stops answering
  /// ends the request as failed.
  double timeoutSeconds = 20;

  /// From the stored settings; a missing one keeps its default, a host
  /// without a scheme gets "http://", and a host or port that cannot make an
  /// address is logged and its default taken.
  static LevelServerSettings FromStoredSettings();
  /// The base address of a host setting, or empty when it cannot make one.
  static std::string BaseAddressOf(std::string_view host);

  std::string TopListUrl() const;
  /// `levelId` must be a level code (it becomes part of the path).
  std::string LevelUrl(std::string_view levelId) const;
  std::string UploadUrl() const;
  std::string CodeStatusUrl() const;
  /// The first line of a shared level's QR text.
  std::string QrLine() const;

 private:
  std::string Address(int onPort, std::string_view path) const;
};

}  // namespace game
