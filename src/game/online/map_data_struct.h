#pragma once

#include <cstdint>
#include <string>

namespace game {

/// One online level as the level server lists and sends it.
struct MapDataStruct {
  /// The level's online id: its 40-digit level code.
  std::string _id;
  std::string name;
  /// The author's nickname.
  std::string by = "Unknown";
  /// Carried for the server; the game does not read them.
  std::int32_t score = 0;
  std::int32_t ttl = 0;
  /// The level file's bytes in Base64.
  std::string data;

  friend bool operator==(const MapDataStruct&, const MapDataStruct&) = default;
};

}  // namespace game
