#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/online/map_data_struct.h"

namespace game {

struct LevelServerSettings;

/// What the level lists, the description screen and the share screen read
/// of the level files in the data folder and of a shared level's QR text.
/// Names that come from files or scans are held to OnlineLevelRules before
/// they name anything.
class LevelLists {
 public:
  static constexpr const char* kAutosaveMark = "AUTOSAVE";
  static constexpr const char* kStarsSuffix = "_stars";
  static constexpr const char* kValidatedSuffix = "_Validated";

  /// The own level files ("name.bytes", no ";", no autosave), by name.
  static std::vector<std::string> OwnLevelNames(const std::filesystem::path& folder);
  /// The downloaded ones ("name;code.bytes"), by file name; a file whose
  /// name or code the rules refuse is left out (logged).
  static std::vector<MapDataStruct> DownloadedLevels(const std::filesystem::path& folder);

  /// The name a level travels under: name, or name + ";" + id.
  static std::string FileName(const MapDataStruct& level);
  /// The protected key of a level's stars.
  static std::string StarsKey(const MapDataStruct& level) { return FileName(level) + kStarsSuffix; }

  /// One stage of the competition as its bar shows it.
  struct Stage {
    bool shown = false;
    float min = 0;
    float span = 0;
    /// The value is shown on a bar still being filled.
    bool showValue = false;
    /// The stage is full: its crate may open.
    bool full = false;
  };
  /// The bars for `purpleStars` over stages needing `starCounts` each; the
  /// first stage always shows.
  static std::vector<Stage> Stages(int purpleStars, std::span<const int> starCounts);

  /// The QR text of a shared level: the server's QR line, a line feed and
  /// the code.
  static std::string QrText(const LevelServerSettings& server, std::string_view code);
  /// The level code a scanned text carries: exactly two lines, the second a
  /// level code. Nothing for anything else.
  static std::optional<std::string> CodeOfQrText(std::string_view text);
};

}  // namespace game
