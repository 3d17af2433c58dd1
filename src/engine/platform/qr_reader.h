#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/event.h"

namespace engine {

class CameraPreview;
class TaskPool;

/// Reads QR codes from the camera preview: while reading, each new frame is
/// decoded on the task pool, and each text found is raised through
/// `onDecoded` on the main thread at a later frame start. Main thread.
class QrReader {
 public:
  /// The running engine's (the platform system's).
  static QrReader& Current();

  QrReader(CameraPreview& camera, TaskPool& pool);

  /// Starts the camera preview (rear camera) and reading.
  void Start();
  /// Stops reading; a decode under way reports nothing. Leaves the preview on.
  void Stop();
  bool isReading() const { return reading_; }

  /// Raised with each decoded text, while reading, at a later frame start
  /// than the camera frame it came from.
  Sink<const std::string&> onDecoded() { return Sink(onDecoded_); }

  /// Once per frame: hands a new frame to the pool.
  void Tick();

 private:
  CameraPreview& camera_;
  TaskPool& pool_;
  // Pool continuations hold it weakly: once this object is gone they do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::uint64_t lastFrame_ = 0;
  std::uint64_t session_ = 0;
  bool reading_ = false;
  bool busy_ = false;
  Event<const std::string&> onDecoded_;
};

}  // namespace engine
