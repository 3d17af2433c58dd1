#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/codec/image.h"

namespace engine {

class WallClock;

/// The phone's share sheet. On the desktop a share writes what would have
/// been shared under the data folder's "shared/", with a name the app makes,
/// and logs the path. Main thread.
class ShareSheet {
 public:
  /// The running engine's (the platform system's).
  static ShareSheet& Current();

  ShareSheet(std::filesystem::path dataDir, std::shared_ptr<WallClock> clock);

  /// Shares a text. Returns the file written, or nothing on failure.
  std::optional<std::filesystem::path> ShareText(std::string_view text);
  /// Shares a picture (as PNG) with an optional text beside it.
  std::optional<std::filesystem::path> ShareImage(const Image& image, std::string_view text = {});
  /// Shares a file by its path (a screenshot, say): a copy lands in "shared/".
  std::optional<std::filesystem::path> ShareFile(const std::filesystem::path& file);

  const std::filesystem::path& folder() const { return folder_; }
  void SetClock(std::shared_ptr<WallClock> clock) { clock_ = std::move(clock); }

 private:
  std::optional<std::filesystem::path> Write(std::string_view extension, std::span<const std::uint8_t> bytes);

  std::filesystem::path folder_;
  std::shared_ptr<WallClock> clock_;
};

}  // namespace engine
