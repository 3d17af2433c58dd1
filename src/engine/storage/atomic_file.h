#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {

/// Whole-file reads, and writes that a crash never leaves half done.
class AtomicFile {
 public:
  /// Writes `bytes` to a hidden temporary file beside `path`, flushes it to
  /// disk and renames it over `path`, so a crash leaves the old file or the
  /// new one, never half of one. Creates the folder. False on any failure
  /// (the old file is then untouched and the temporary file removed).
  static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  /// The file's bytes; nothing when it is missing, unreadable, not a regular
  /// file or larger than `maxSize`.
  static std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& path, std::size_t maxSize);
};

}  // namespace engine
