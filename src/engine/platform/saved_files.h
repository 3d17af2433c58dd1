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
/// created when needed, written through AtomicFile.
class SavedFiles {
 public:
  /// A fresh name in `folder` such as "share-20260101-000000-1.png", or
  /// nothing with a log line when the file could not be written. `stem` and
  /// `extension` are the caller's constants.
  static std::optional<std::filesystem::path> WriteNew(const std::filesystem::path& folder, std::string_view stem,
                                                       std::string_view extension, std::span<const std::uint8_t> bytes,
                                                       std::int64_t unixMs);
};

}  // namespace engine
