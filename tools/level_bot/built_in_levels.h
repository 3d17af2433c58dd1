#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/run/jump_record.h"
#include "level_bot/level_run.h"

namespace tools {

/// The game's own levels as the configuration lists them, world by world,
/// and the winning inputs the level bot keeps beside each level file: the
/// record on the first line, then "stars N", the stars it earned.
class BuiltInLevels {
 public:
  /// The levels of "config/config_database.json" under `assetsDir` (empty:
  /// the game's assets folder), numbered from 1 within their world.
  static std::vector<LevelRun::Level> List(const std::filesystem::path& assetsDir = {});
  static std::filesystem::path AssetsDir(const std::filesystem::path& assetsDir);
  /// "Levels/NAME.jumps" under the assets folder.
  static std::filesystem::path InputsPath(const LevelRun::Level& level);
  /// Nothing when the file is missing or is no record.
  static std::optional<game::JumpRecord> ReadInputs(const LevelRun::Level& level);
  /// The stars noted beside the inputs; nothing when none are.
  static std::optional<int> ReadStars(const LevelRun::Level& level);
  /// How many stars the configuration asks before each world opens.
  static std::vector<int> UnlockStars(const std::filesystem::path& assetsDir = {});
  static bool WriteInputs(const LevelRun::Level& level, const game::JumpRecord& inputs, int stars);
};

}  // namespace tools
