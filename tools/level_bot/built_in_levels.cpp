/*
 * Turns the game's JSON configuration into a flat list of levels and a list of star thresholds,
 * and reads and writes the inputs file kept beside each level. Nothing is cached: each call opens
 * its file again. Both configuration readers walk the worlds in the same order, so a level's world
 * number is also the index of its threshold. The two inputs readers share one parser that
 * separates the stars line from the record.
 */
#include "level_bot/built_in_levels.h"

#include <charconv>
#include <fstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"

namespace tools {

std::filesystem::path BuiltInLevels::AssetsDir(const std::filesystem::path& assetsDir) {
  return assetsDir.empty() ? std::filesystem::path(VREL_ASSETS_DIR) : assetsDir;
}

std::vector<LevelRun::Level> BuiltInLevels::List(const std::filesystem::path& assetsDir) {
  const std::filesystem::path root = AssetsDir(assetsDir);
  std::ifstream file(root / "config" / "config_database.json");
  // With exceptions off, broken JSON gives a discarded value instead of a throw. A missing file
  // ends up the same way, as an empty stream is no JSON.
  const nlohmann::json config = nlohmann::json::parse(file, nullptr, false);
  std::vector<LevelRun::Level> levels;
  if (config.is_discarded() || !config.contains("worlds")) {
    engine::Log::Error("Level bot: no worlds in ", (root / "config" / "config_database.json").string());
    return levels;
  }
  int world = 0;
  for (const auto& w : config["worlds"]) {
    int number = 1;
    for (const auto& name : w.value("levelNames", nlohmann::json::array())) {
      // The number advances only for strings, so "a", 5, "b" gives a the number 1 and b the number
      // 2.
      if (name.is_string()) levels.push_back({name.get<std::string>(), number++, world, root});
    }
    // Counts worlds without level names too, which keeps the index in step with UnlockStars.
    ++world;
  }
  return levels;
}

std::vector<int> BuiltInLevels::UnlockStars(const std::filesystem::path& assetsDir) {
  std::ifstream file(AssetsDir(assetsDir) / "config" / "config_database.json");
  const nlohmann::json config = nlohmann::json::parse(file, nullptr, false);
  std::vector<int> stars;
  if (config.is_discarded() || !config.contains("worlds")) return stars;
  for (const auto& w : config["worlds"]) {
    const auto& unlock = w.contains("unlockStars") ? w["unlockStars"] : nlohmann::json();
    // A missing or non-integer threshold still adds an entry, 0, so that later worlds keep their
    // index.
    stars.push_back(unlock.is_number_integer() ? unlock.get<int>() : 0);
  }
  return stars;
}

std::filesystem::path BuiltInLevels::InputsPath(const LevelRun::Level& level) {
  return AssetsDir(level.assetsDir) / "Levels" / (level.name + ".jumps");
}

namespace {

// Shared by reader and writer. The trailing space is part of the match.
constexpr std::string_view kStarsLine = "stars ";

// The record's lines and the stars line of an inputs file.
struct InputsText {
  std::string record;
  std::optional<int> stars;
};

std::optional<InputsText> ReadText(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  InputsText text;
  for (std::string line; std::getline(file, line);) {
    // Files with Windows line endings leave a '\r' that would make the number check below fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with(kStarsLine)) {
      const std::string_view value = std::string_view(line).substr(kStarsLine.size());
      int stars = -1;
      const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), stars);
      // The whole rest of the line must be a number from 0 to 3: "stars 2x" stops before the x and
      // is refused, as is "stars 4". A refused line is logged and leaves the record usable.
      if (fault == std::errc() && end == value.data() + value.size() && stars >= 0 && stars <= 3) {
        text.stars = stars;
      } else {
        engine::Log::Error("Level bot: no stars in '", line, "' of ", path.string());
      }
    } else {
      text.record += line + "\n";
    }
  }
  return text;
}

}  // namespace

std::optional<game::JumpRecord> BuiltInLevels::ReadInputs(const LevelRun::Level& level) {
  const std::optional<InputsText> text = ReadText(InputsPath(level));
  return text ? game::JumpRecord::Parse(text->record) : std::nullopt;
}

std::optional<int> BuiltInLevels::ReadStars(const LevelRun::Level& level) {
  const std::optional<InputsText> text = ReadText(InputsPath(level));
  return text ? text->stars : std::nullopt;
}

// Stars must be 0 to 3, or ReadStars will not give them back.
bool BuiltInLevels::WriteInputs(const LevelRun::Level& level, const game::JumpRecord& inputs, int stars) {
  const std::string text = inputs.ToText() + "\n" + std::string(kStarsLine) + std::to_string(stars) + "\n";
  return engine::AtomicFile::Write(InputsPath(level), std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace tools
