#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/online/map_data_struct.h"

namespace game {

/// One level of a level upload.
struct LevelData {
  std::string _id;
  std::string name;
  std::string by;
  std::string data;
};

/// The body of a level upload.
struct LevelDescription {
  std::string once;
  std::vector<LevelData> storemap;
};

/// One rating of a level.
struct LevelStatData {
  std::string _id;
  std::int32_t score = 0;
  std::int32_t ttf = 0;
  friend bool operator==(const LevelStatData&, const LevelStatData&) = default;
};

/// The body of a statistics upload.
struct LevelStats {
  std::string once;
  std::vector<LevelStatData> stats;
};

/// The server's answer to a level upload.
struct LevelMessage {
  std::string message;
  std::string once;
  std::string info;
};

/// The server's answer to a statistics upload.
struct StatResponse {
  std::string message;
  std::string once;
};

/// The answer of the top-list GET. A list the answer lacks stays empty and
/// is marked missing; records that cannot be read are skipped and counted.
struct TopListAnswer {
  std::vector<MapDataStruct> daily3;
  std::vector<MapDataStruct> maptop;
  bool hasDaily3 = false;
  bool hasMaptop = false;
  std::size_t skipped = 0;
};

/// The level server's protocol: its addresses, and its records as compact
/// JSON with their fields in a fixed order (what the game writes) or read
/// back (a field the JSON lacks keeps its value at creation; one of another
/// type makes the record unreadable). Readers take any text: nothing for one
/// that is not JSON, is nested deeper than any record, or lacks the record.
class LevelServerProtocol {
 public:
  static constexpr int kDefaultPort = 1200;        ///< GET: lists, levels, the code-status file
  static constexpr int kDefaultUploadPort = 1201;  ///< POST: uploads
  static constexpr const char* kTopListPath = "/toplist";
  static constexpr const char* kLevelPathRoot = "/map/";
  static constexpr const char* kCodeStatusPath = "/codestatus.txt";
  static constexpr const char* kUploadPath = "/";
  /// The QR text's first line: the base address, ":", the port and this.
  static constexpr const char* kQrPath = "/get";
  /// The largest answer or body worth reading: a level, and a list answer.
  static std::size_t MaxLevelAnswerBytes();
  static constexpr std::size_t kMaxListAnswerBytes = 16u << 20;
  /// The largest upload body a server takes: a few levels, or ratings.
  static std::size_t MaxUploadBytes();

  static std::string ToJson(const MapDataStruct& level);
  static std::string ToJson(const LevelDescription& body);
  static std::string ToJson(const LevelStats& body);
  static std::string ToJson(const LevelMessage& answer);
  static std::string ToJson(const StatResponse& answer);
  static std::string ToJson(const TopListAnswer& answer);

  static std::optional<MapDataStruct> ReadMapData(std::string_view json);
  static std::optional<LevelDescription> ReadLevelDescription(std::string_view json);
  static std::optional<LevelStats> ReadLevelStats(std::string_view json);
  static std::optional<LevelMessage> ReadLevelMessage(std::string_view json);
  static std::optional<StatResponse> ReadStatResponse(std::string_view json);
  static std::optional<TopListAnswer> ReadTopList(std::string_view json);
};

}  // namespace game
