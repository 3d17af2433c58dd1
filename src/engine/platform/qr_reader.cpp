/*
 * Decodes copies of camera frames on the task pool, one at a time; frames that arrive during a
 * decode are skipped. Start and Stop both move the session on, so a result from an earlier session
 * is dropped when it comes back.
 */
#include "engine/platform/qr_reader.h"

#include <memory>

#include "engine/codec/qr_code.h"
#include "engine/net/task_pool.h"
#include "engine/platform/camera_preview.h"

namespace engine {

QrReader::QrReader(CameraPreview& camera, TaskPool& pool) : camera_(camera), pool_(pool) {}

void QrReader::Start() {
  camera_.Start(true);
  if (reading_) return;
  reading_ = true;
  ++session_;
  lastFrame_ = 0;  // read the frame already shown too
}

void QrReader::Stop() {
  reading_ = false;
  ++session_;
}

void QrReader::Tick() {
  if (!reading_ || busy_ || !camera_.frame() || camera_.frameNumber() == lastFrame_) return;
  lastFrame_ = camera_.frameNumber();
  busy_ = true;
  auto frame = std::make_shared<Image>(*camera_.frame());
  std::weak_ptr<bool> alive = alive_;
  std::uint64_t session = session_;
  pool_.Run([frame] { return QrCode::Decode(*frame); }, [this, alive, session](std::optional<std::string> text) {
    if (!alive.lock()) return;
    // Cleared before the session check, so that a decode overtaken by Stop still frees the reader
    // for the next frame.
    busy_ = false;
    if (session != session_ || !reading_ || !text || text->empty()) return;
    onDecoded_.Raise(*text);
  });
}

}  // namespace engine
