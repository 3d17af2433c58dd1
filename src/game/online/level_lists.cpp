/*
 * Turns the level files of a folder into lists, star totals into competition bars, and level codes
 * into QR text and back. A ";" in a file name tells downloaded levels from own ones: FileName puts
 * it between name and id, and DownloadedLevels splits there again.
 */
#include "game/online/level_lists.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/online/level_server_settings.h"
#include "game/online/online_level_rules.h"

namespace game {
namespace {

constexpr std::string_view kExtension = ".bytes";

// The level file names of the folder without their extension, sorted so a
// list reads the same on every machine.
std::vector<std::string> LevelStems(const std::filesystem::path& folder) {
  std::vector<std::string> stems;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty range, and so an empty
  // list, instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string file = entry.path().filename().string();
    // The extension must match in case, and the autosave mark counts anywhere in the name.
    if (!file.ends_with(kExtension) || file.find(LevelLists::kAutosaveMark) != std::string::npos) continue;
    if (!entry.is_regular_file(error)) continue;
    stems.push_back(file.substr(0, file.size() - kExtension.size()));
  }
  std::sort(stems.begin(), stems.end());
  return stems;
}

}  // namespace

std::vector<std::string> LevelLists::OwnLevelNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (std::string& stem : LevelStems(folder)) {
    // A file named just ".bytes" leaves an empty stem, which is dropped here.
    if (stem.find(';') == std::string::npos && !stem.empty()) names.push_back(std::move(stem));
  }
  return names;
}

std::vector<MapDataStruct> LevelLists::DownloadedLevels(const std::filesystem::path& folder) {
  std::vector<MapDataStruct> levels;
  for (const std::string& stem : LevelStems(folder)) {
    // The first ";" splits, so any later one ends up in the code for IsLevelCode to judge.
    const std::size_t split = stem.find(';');
    if (split == std::string::npos) continue;
    MapDataStruct level;
    level.name = stem.substr(0, split);
    level._id = stem.substr(split + 1);
    if (!OnlineLevelRules::IsLevelName(level.name) || !OnlineLevelRules::IsLevelCode(level._id)) {
      engine::Log::Warning("Level lists: '", OnlineLevelRules::ForLog(stem), "' is no downloaded level's file name");
      continue;
    }
    levels.push_back(std::move(level));
  }
  return levels;
}

std::string LevelLists::FileName(const MapDataStruct& level) {
  return level._id.empty() ? level.name : level.name + ";" + level._id;
}

std::vector<LevelLists::Stage> LevelLists::Stages(int purpleStars, std::span<const int> starCounts) {
  std::vector<Stage> stages;
  int reached = 0;
  for (std::size_t i = 0; i < starCounts.size(); ++i) {
    Stage stage;
    // With counts 10, 20, 30 and 15 stars, stage one is full, stage two runs from 10 with span 20
    // and shows its value, and stage three stays hidden since 15 is not above 30. Exactly 10 stars
    // fill stage one without showing stage two. A hidden stage adds nothing to `reached`, so those
    // after it stay hidden.
    if (i == 0 || purpleStars > reached) {
      stage.shown = true;
      stage.min = static_cast<float>(reached);
      stage.span = static_cast<float>(starCounts[i]);
      stage.full = purpleStars >= reached + starCounts[i];
      stage.showValue = !stage.full;
      reached += starCounts[i];
    }
    stages.push_back(stage);
  }
  return stages;
}

std::string LevelLists::QrText(const LevelServerSettings& server, std::string_view code) {
  return server.QrLine() + "\n" + std::string(code);
}

std::optional<std::string> LevelLists::CodeOfQrText(std::string_view text) {
  const std::size_t feed = text.find('\n');
  // A second line feed is refused even at the very end of the text. The first line's content is
  // not compared with anything here.
  if (feed == std::string_view::npos || text.find('\n', feed + 1) != std::string_view::npos) return std::nullopt;
  const std::string_view code = text.substr(feed + 1);
  if (!OnlineLevelRules::IsLevelCode(code)) return std::nullopt;
  return std::string(code);
}

}  // namespace game
