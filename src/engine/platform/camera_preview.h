#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/codec/image.h"

namespace engine {

class TaskPool;

/// The device camera's preview, as the QR reader needs it. On the desktop
/// the frames are pictures: the file named by the stored setting
/// "CameraPreviewImage" (read when the preview starts), or any picture file
/// dropped on the window while it runs. Files are read and decoded on the
/// task pool. Main thread.
class CameraPreview {
 public:
  static constexpr const char* kImageFileKey = "CameraPreviewImage";

  /// The running engine's (the platform system's).
  static CameraPreview& Current();

  explicit CameraPreview(TaskPool& pool);

  /// Starts the preview; the first frame arrives at a later frame start.
  void Start(bool rearCamera = true);
  /// Stops it and drops the frame.
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isRearCamera() const { return rearCamera_; }
  /// The latest frame, or null before the first one.
  const Image* frame() const { return frame_ ? &*frame_ : nullptr; }
  /// Grows by one with each new frame.
  std::uint64_t frameNumber() const { return frameNumber_; }

  /// A file dropped on the window (SDL_DROPFILE): the next frame, when playing.
  void OnFileDropped(const std::filesystem::path& file);

 private:
  void Load(std::filesystem::path file);

  TaskPool& pool_;
  // Pool continuations hold it weakly: once this object is gone they do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::optional<Image> frame_;
  std::uint64_t frameNumber_ = 0;
  std::uint64_t session_ = 0;
  bool playing_ = false;
  bool rearCamera_ = true;
};

}  // namespace engine
