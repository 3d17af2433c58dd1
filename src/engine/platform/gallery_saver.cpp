/*
 * Encodes an image as PNG and has it written as a new file in the gallery folder, passing on the
 * clock's time. The clock must not be null.
 */
#include "engine/platform/gallery_saver.h"

#include "engine/core/log.h"
#include "engine/platform/saved_files.h"
#include "engine/platform/wall_clock.h"

namespace engine {

GallerySaver::GallerySaver(std::filesystem::path dataDir, std::shared_ptr<WallClock> clock)
    : folder_(std::move(dataDir) / "gallery"), clock_(std::move(clock)) {}

std::optional<std::filesystem::path> GallerySaver::SaveImage(const Image& image) {
  // An empty result means encoding failed, and it is caught before anything is written.
  auto png = EncodePng(image);
  if (png.empty()) {
    Log::Error("Gallery: the picture could not be encoded");
    return std::nullopt;
  }
  auto file = SavedFiles::WriteNew(folder_, "image", "png", png, clock_->NowUnixMs());
  if (file) Log::Info("Gallery: saved ", file->string());
  return file;
}

}  // namespace engine
