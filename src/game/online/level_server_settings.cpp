/*
 * Turns the stored host and port settings into the addresses that level server requests use.
 * FromStoredSettings passes the host through BaseAddressOf and both ports through StoredPort, and
 * a value that fails its check gives way to a default. The URL methods then join the base address,
 * one of the two ports and a protocol path by way of Address.
 */
#include "game/online/level_server_settings.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/online/level_server_protocol.h"
#include "game/online/online_level_rules.h"

namespace game {
namespace {

bool IsPort(int port) { return port >= 1 && port <= 65535; }

// Brackets and colons pass here for the sake of IPv6 literals; BaseAddressOf refuses them in a
// host without enclosing brackets. A slash, space or '@' is not in the set, so a host with a path
// or user part fails.
bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '[' || c == ']' || c == ':';
}

int StoredPort(const char* key, int byDefault) {
  if (!engine::PlayerPrefs::HasKey(key)) return byDefault;
  const int port = engine::PlayerPrefs::GetInt(key, byDefault);
  if (IsPort(port)) return port;
  engine::Log::Error("Level server: the setting \"", key, "\" = ", port, " is no port; using ", byDefault);
  return byDefault;
}

}  // namespace

std::string LevelServerSettings::BaseAddressOf(std::string_view host) {
  std::string_view scheme = "http://";
  if (host.starts_with("http://")) {
    host.remove_prefix(7);
  } else if (host.starts_with("https://")) {
    scheme = "https://";
    host.remove_prefix(8);
  }
  // A port or path of its own would clash with the ports added to it.
  const bool bracketed = host.starts_with('[') && host.ends_with(']');
  if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostCharacter) ||
      (!bracketed && host.find_first_of("[]:") != std::string_view::npos)) {
    return {};
  }
  return std::string(scheme) + std::string(host);
}

LevelServerSettings LevelServerSettings::FromStoredSettings() {
  LevelServerSettings s;
  const std::string host = engine::PlayerPrefs::GetString(kHostKey, "");
  if (!host.empty()) {
    std::string base = BaseAddressOf(host);
    if (base.empty()) {
      engine::Log::Error("Level server: the setting \"", kHostKey, "\" = \"", OnlineLevelRules::ForLog(host),
                         "\" is no host; using ", kDefaultHost);
    } else {
      s.baseAddress = std::move(base);
    }
  }
  s.port = StoredPort(kPortKey, LevelServerProtocol::kDefaultPort);
  s.uploadPort = StoredPort(kUploadPortKey, LevelServerProtocol::kDefaultUploadPort);
  return s;
}

std::string LevelServerSettings::Address(int onPort, std::string_view path) const {
  // The base has no port and no closing slash, so `path` must bring its own leading slash.
  return baseAddress + ":" + std::to_string(onPort) + std::string(path);
}

std::string LevelServerSettings::TopListUrl() const { return Address(port, LevelServerProtocol::kTopListPath); }

std::string LevelServerSettings::LevelUrl(std::string_view levelId) const {
  return Address(port, LevelServerProtocol::kLevelPathRoot + std::string(levelId));
}

std::string LevelServerSettings::UploadUrl() const { return Address(uploadPort, LevelServerProtocol::kUploadPath); }

std::string LevelServerSettings::CodeStatusUrl() const { return Address(port, LevelServerProtocol::kCodeStatusPath); }

std::string LevelServerSettings::QrLine() const { return Address(port, LevelServerProtocol::kQrPath); }

}  // namespace game
