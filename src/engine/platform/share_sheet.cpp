/*
 * Turns each kind of share into bytes and passes them to Write, which has SavedFiles put them in
 * the "shared" folder under a name built from the clock. Pictures are encoded as PNG first, and
 * files are read whole and copied.
 */
#include "engine/platform/share_sheet.h"

#include <cctype>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/platform/saved_files.h"
#include "engine/platform/wall_clock.h"

namespace engine {
namespace {

constexpr std::size_t kMaxSharedFileBytes = 64u << 20;

// A view, not a copy: it is valid only as long as the text is.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The copy keeps a short alphanumeric extension of the original, nothing else of its name.
std::string ExtensionOf(const std::filesystem::path& file) {
  // ".JPEG" becomes "jpeg"; no extension, one over five characters or one with other signs in it
  // becomes "bin".
  std::string ext = file.extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  bool plain = !ext.empty() && ext.size() <= 5;
  for (char& c : ext) {
    if (!std::isalnum(static_cast<unsigned char>(c))) plain = false;
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return plain ? ext : "bin";
}

}  // namespace

// Only the path is set here; the folder is created by the first share.
ShareSheet::ShareSheet(std::filesystem::path dataDir, std::shared_ptr<WallClock> clock)
    : folder_(std::move(dataDir) / "shared"), clock_(std::move(clock)) {}

std::optional<std::filesystem::path> ShareSheet::Write(std::string_view extension, std::span<const std::uint8_t> bytes) {
  auto file = SavedFiles::WriteNew(folder_, "share", extension, bytes, clock_->NowUnixMs());
  if (file) Log::Info("Share sheet: shared ", file->string());
  return file;
}

std::optional<std::filesystem::path> ShareSheet::ShareText(std::string_view text) { return Write("txt", AsBytes(text)); }

std::optional<std::filesystem::path> ShareSheet::ShareImage(const Image& image, std::string_view text) {
  auto png = EncodePng(image);
  if (png.empty()) {
    Log::Error("Share sheet: the picture could not be encoded");
    return std::nullopt;
  }
  auto file = Write("png", png);
  // The text is extra: if it cannot be written, the picture still counts as shared and its path is
  // returned.
  if (file && !text.empty()) {
    auto beside = *file;
    beside += ".txt";  // "share-...-1.png.txt": never the name of a shared text
    if (AtomicFile::Write(beside, AsBytes(text))) Log::Info("Share sheet: shared ", beside.string());
  }
  return file;
}

std::optional<std::filesystem::path> ShareSheet::ShareFile(const std::filesystem::path& file) {
  // Files are held in memory whole while they are copied, hence the limit of 64 MiB (64 * 1048576
  // bytes).
  auto bytes = AtomicFile::Read(file, kMaxSharedFileBytes);
  if (!bytes) {
    Log::Error("Share sheet: cannot read '", file.string(), "'");
    return std::nullopt;
  }
  return Write(ExtensionOf(file), *bytes);
}

}  // namespace engine
