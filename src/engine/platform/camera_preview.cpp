/*
 * Turns picture files into camera frames: Start and OnFileDropped lead to Load, which decodes on
 * the pool and stores the result in a continuation. Start and Stop change session_, so results of
 * an earlier session are ignored.
 */
#include "engine/platform/camera_preview.h"

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/net/task_pool.h"
#include "engine/platform/saved_files.h"
#include "engine/storage/player_prefs.h"

namespace engine {
namespace {

constexpr std::size_t kMaxFrameFileBytes = 32u << 20;

}  // namespace

CameraPreview::CameraPreview(TaskPool& pool) : pool_(pool) {}

void CameraPreview::Start(bool rearCamera) {
  rearCamera_ = rearCamera;
  // While playing, only the camera choice changes; the session and its frame stay.
  if (playing_) return;
  playing_ = true;
  ++session_;
  std::string file = PlayerPrefs::GetString(kImageFileKey);
  if (file.empty()) {
    Log::Info("Camera preview: no picture set under \"", kImageFileKey, "\"; drop one on the window");
    return;
  }
  Load(file);
}

void CameraPreview::Stop() {
  playing_ = false;
  ++session_;  // frames still being decoded are dropped
  frame_.reset();
}

void CameraPreview::OnFileDropped(const std::filesystem::path& file) {
  if (!playing_) return;
  Load(file);
}

void CameraPreview::Load(std::filesystem::path file) {
  std::weak_ptr<bool> alive = alive_;
  std::uint64_t session = session_;
  // The work captures only the path, so it touches no member off the main thread.
  pool_.Run([file] {
    auto bytes = AtomicFile::Read(file, kMaxFrameFileBytes);
    return bytes ? DecodeImage(*bytes) : std::nullopt;
  }, [this, alive, session, file](std::optional<Image> image) {
    // The alive test must come first, because session_ belongs to the object that may be gone. Of
    // two loads in one session, the last to finish is shown.
    if (!alive.lock() || session != session_) return;
    if (!image) {
      Log::Warning("Camera preview: '", file.string(), "' is not a picture");
      return;
    }
    frame_ = std::move(image);
    ++frameNumber_;
    Log::Info("Camera preview: showing ", file.string());
  });
}

}  // namespace engine
