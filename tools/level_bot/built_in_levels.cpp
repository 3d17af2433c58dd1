#include "level_bot/built_in_levels.h"

#include <fstream>
#include <iterator>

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
      if (name.is_string()) levels.push_back({name.get<std::string>(), number++, world, root});
    }
    ++world;
  }
  return levels;
}

std::filesystem::path BuiltInLevels::InputsPath(const LevelRun::Level& level) {
  return AssetsDir(level.assetsDir) / "Levels" / (level.name + ".jumps");
}

std::optional<game::JumpRecord> BuiltInLevels::ReadInputs(const LevelRun::Level& level) {
  std::ifstream file(InputsPath(level));
  if (!file) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return game::JumpRecord::Parse(text);
}

bool BuiltInLevels::WriteInputs(const LevelRun::Level& level, const game::JumpRecord& inputs) {
  const std::string text = inputs.ToText() + "\n";
  return engine::AtomicFile::Write(InputsPath(level), std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace tools
