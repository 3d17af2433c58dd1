/*
 * Turns pattern names into files below one folder and lists the files found there. Both name
 * lookups check the name by the level name rule before they build a path, and each path starts
 * from PatternPath, which makes the folder on the way. List gives names in the '/'-separated form
 * that ListedFile takes apart again.
 */
#include "game/editor/pattern_files.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "game/level/level_manager.h"

namespace game {

std::filesystem::path PatternFiles::PatternPath() {
  std::filesystem::path folder = engine::Application::persistentDataPath() / kFolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The path is returned even after a failure, so callers must cope with file access that fails.
  if (error) engine::Log::Error("Pattern folder '", folder.string(), "' cannot be made: ", error.message());
  return folder;
}

std::optional<std::filesystem::path> PatternFiles::TypedFile(std::string_view typed) {
  if (!LevelManager::IsValidLevelName(typed)) return std::nullopt;
  return PatternPath() / (std::string(typed) + FILE_EXTENSION);
}

std::optional<std::filesystem::path> PatternFiles::ListedFile(std::string_view name) {
  std::filesystem::path relative;
  for (std::size_t start = 0;;) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Each part is checked alone: "caves/deep" passes as "caves" and "deep", "../x" fails at its
    // first part and "a//b" at the empty one.
    if (!LevelManager::IsValidLevelName(part)) return std::nullopt;
    relative /= std::string(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return PatternPath() / (relative.string() + FILE_EXTENSION);
}

std::vector<PatternFiles::Entry> PatternFiles::List() {
  std::vector<Entry> found;
  const std::filesystem::path folder = PatternPath();
  std::error_code error;
  std::filesystem::recursive_directory_iterator it(folder, error);
  const std::string extension = FILE_EXTENSION;
  // An error while stepping ends the walk without throwing, and what was found so far is still
  // returned.
  for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    // The name is what lies below the folder, so dots in the folder's own
    // path or in the name itself stay the player's.
    std::string name = it->path().lexically_relative(folder).generic_string();
    // A top-level file called just ".vrelatlas" is skipped too, as its name would be empty.
    if (name.size() <= extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
      continue;
    }
    name.resize(name.size() - extension.size());
    found.push_back({std::move(name), it->path()});
  }
  if (error) engine::Log::Warning("Pattern folder '", folder.string(), "' could not be listed whole: ", error.message());
  return found;
}

}  // namespace game
