#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/codec/image.h"

namespace engine {

class WallClock;

/// Saves pictures to the phone's gallery. On the desktop they land as PNG
/// files under the data folder's "gallery/", with a name the app makes, and
/// the path is logged. Main thread.
class GallerySaver {
 public:
  /// The running engine's (the platform system's).
  static GallerySaver& Current();

  GallerySaver(std::filesystem::path dataDir, std::shared_ptr<WallClock> clock);

  /// Returns the file written, or nothing on failure.
  std::optional<std::filesystem::path> SaveImage(const Image& image);

  const std::filesystem::path& folder() const { return folder_; }
  void SetClock(std::shared_ptr<WallClock> clock) { clock_ = std::move(clock); }

 private:
  std::filesystem::path folder_;
  std::shared_ptr<WallClock> clock_;
};

}  // namespace engine
