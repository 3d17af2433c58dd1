#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// The player's data folder: where it is by default, and whether it can be used.
class DataFolder {
 public:
  /// $XDG_DATA_HOME/vrel, else ~/.local/share/vrel, else vrel-data in the
  /// working folder.
  static std::filesystem::path Default();
  /// Makes the folder when it is missing and checks that a file can be
  /// written in it. Empty when it can be used, else one line saying why not.
  static std::string Prepare(const std::filesystem::path& folder);
};

}  // namespace engine
