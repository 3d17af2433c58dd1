#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

/// Writes files whose names the app makes itself (never from outside
/// input): stem, the UTC time, a counter and the extension, in a folder
/// created when needed. The bytes go to a temporary file that is renamed,
/// so a reader never sees half a file.
class SavedFiles {
 public:
  /// A fresh name in `folder` such as "share-20260101-000000-1.png", or
  /// nothing with a log line when the file could not be written. `stem` and
  /// `extension` are the caller's constants.
  static std::optional<std::filesystem::path> WriteNew(const std::filesystem::path& folder, std::string_view stem,
                                                       std::string_view extension, std::span<const std::uint8_t> bytes,
                                                       std::int64_t unixMs);
  /// Writes `bytes` to `file` through a temporary file and a rename.
  static bool WriteAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
  /// A file's bytes, or nothing when it cannot be read or passes `maxBytes`.
  static std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& file, std::size_t maxBytes);
};

}  // namespace engine
