#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Where the pattern library keeps its files: "Patterns" in the data folder,
/// one grid per file named after the pattern. A name never leads a file out
/// of that folder: a typed name is one plain file name (the level names'
/// rule), a listed one may name sub-folders the player made, each part of
/// it plain too.
class PatternFiles {
 public:
  static constexpr const char* FILE_EXTENSION = ".vrelatlas";
  static constexpr const char* kFolder = "Patterns";

  /// A pattern file found by List: its name (the path below the folder,
  /// '/'-separated, without the extension) and its path.
  struct Entry {
    std::string name;
    std::filesystem::path path;
  };

  /// The pattern folder, made when missing.
  static std::filesystem::path PatternPath();
  /// The file for a name typed in the save dialog; nothing for a name that
  /// could not name a plain file of the folder (empty, a separator, a
  /// leading '.', control characters).
  static std::optional<std::filesystem::path> TypedFile(std::string_view typed);
  /// The file for a listed name (sub-folders allowed, each part plain);
  /// nothing for one that would step out of the folder.
  static std::optional<std::filesystem::path> ListedFile(std::string_view name);
  /// Every pattern file in the folder and its sub-folders, in no set order.
  /// Links are not followed into other folders.
  static std::vector<Entry> List();
};

}  // namespace game
