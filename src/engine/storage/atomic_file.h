#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

namespace engine {

/// Whole-file reads, and writes that a crash never leaves half done. Any
/// thread; two writes of the same path must not run at the same time.
class AtomicFile {
 public:
  /// The steps of a write, in their order.
  enum class Step { OpenTemporary, WriteFirstHalf, WriteSecondHalf, SyncFile, Rename, SyncFolder };
  /// Asked before each step; false leaves the write where it stands, as a
  /// crash there would (nothing is cleaned up). Crash tests use it.
  using StepHook = std::function<bool(Step)>;

  /// Writes `bytes` to a hidden temporary file beside `path`, flushes it to
  /// disk, renames it over `path` and flushes the folder, so a crash leaves
  /// the old file or the new one, never half of one. Creates the folder.
  /// False on any failure (the old file is then untouched and the temporary
  /// file removed); `error` says why.
  static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::error_code& error,
                    const StepHook& beforeStep = {});
  /// Creates `path` (which must not exist yet: `file_exists`) holding
  /// `bytes`, flushed to disk with its folder. A failed write removes what it
  /// created. Never replaces a file.
  static bool WriteNew(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       std::error_code& error);

  /// The file's bytes; nothing when it is missing, unreadable, not a regular
  /// file or larger than `maxSize`. `error` then says which:
  /// `no_such_file_or_directory`, `file_too_large`, or the system's error.
  static std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& path, std::size_t maxSize);
  static std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& path, std::size_t maxSize,
                                                       std::error_code& error);

  /// The hidden temporary file that a write of `path` goes through.
  static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
  /// Removes the temporary file that a write killed midway left beside
  /// `path`. True when there was one. Not while a write of `path` runs.
  static bool RemoveStaleTemporary(const std::filesystem::path& path);
};

}  // namespace engine
