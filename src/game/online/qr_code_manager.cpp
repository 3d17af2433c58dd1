/*
 * Turns text into a QR picture on a raw image, and while scanning passes decoded texts on and
 * shows camera frames. StartReader subscribes to the shared reader and StopReader drops that
 * subscription; reading_ tells the disable and destroy steps whether there is a reader to stop.
 * Update copies frames into the preview on its own, whenever the preview is visible.
 */
#include "game/online/qr_code_manager.h"

#include "engine/codec/qr_code.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/camera_preview.h"
#include "engine/platform/qr_reader.h"
#include "engine/render/texture.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"

namespace game {

// Hides both result marks, so one from an earlier visit does not show at once.
void QrCodeManager::OnEnable() {
  if (successCheck) successCheck->SetActive(false);
  if (failCheck) failCheck->SetActive(false);
}

void QrCodeManager::OnDisable() {
  // A screen left while scanning lets the camera go.
  if (reading_) StopReader();
}

bool QrCodeManager::create_Code(const std::string& text) {
  engine::Image image = engine::QrCode::Encode(text, moduleSize, 4);
  // On failure the picture shown before stays as it was.
  if (image.IsEmpty()) return false;
  // The size has to be read before the image is moved into the texture.
  const int width = image.width;
  const int height = image.height;
  // Point filtering keeps the modules' edges sharp for a camera.
  GetCodeImage(engine::Texture::FromImage(std::move(image), engine::Texture::Filter::Point), width, height);
  return true;
}

void QrCodeManager::GetCodeImage(std::shared_ptr<engine::Texture> texture, int width, int height) {
  targetTex = std::move(texture);
  if (!QR_Code || width <= 0) return;
  engine::ui::RectTransform& rect = QR_Code->rectTransform();
  const float w = rect.sizeDelta().x;
  // The width stays and the height follows the picture: 200x100 pixels on an image 300 wide gives
  // a height of 150. The early return above keeps a zero width out of this division.
  rect.SetSizeDelta(engine::Vec2(w, w * static_cast<float>(height) / static_cast<float>(width)));
  QR_Code->texture = targetTex;
  QR_Code->gameObject().SetActive(true);
}

void QrCodeManager::ClearCode() {
  targetTex.reset();
  if (QR_Code) {
    QR_Code->texture.reset();
    QR_Code->gameObject().SetActive(false);
  }
}

void QrCodeManager::StartReader() {
  engine::CameraPreview::Current().Start(true);
  engine::QrReader& reader = engine::QrReader::Current();
  engine::Handle<QrCodeManager> self(this);
  // Subscribed before the reader starts, so that no early text is missed. The handle guards
  // against a text arriving after this object is gone.
  decoded_ = reader.onDecoded().Add([self](const std::string& text) {
    if (self) self->getDataFromReader(text);
  });
  reader.Start();
  reading_ = true;
  shownFrame_ = 0;
}

void QrCodeManager::StopReader() {
  engine::QrReader::Current().Stop();
  decoded_ = {};
  reading_ = false;
}

void QrCodeManager::getDataFromReader(const std::string& text) {
  if (onDecoded) onDecoded(text);
}

void QrCodeManager::Update() {
  if (!previewctr || !previewctr->gameObject().activeInHierarchy()) return;
  engine::CameraPreview& camera = engine::CameraPreview::Current();
  const engine::Image* frame = camera.frame();
  // Update can run more often than the camera delivers, so a texture is made only for a new frame
  // number.
  if (!frame || camera.frameNumber() == shownFrame_) return;
  shownFrame_ = camera.frameNumber();
  previewctr->texture = engine::Texture::FromImage(*frame);
}

void QrCodeManager::OnDestroy() {
  // If OnDisable has already stopped the reader, reading_ is false and it is not stopped again.
  if (reading_) StopReader();
}

}  // namespace game
