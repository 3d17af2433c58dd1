#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

namespace engine::ui {
class RawImage;
class Text;
}  // namespace engine::ui

namespace game {

/// The share card's QR part: makes the picture of a QR code, and runs the
/// camera reader while the share screen scans. Main thread; the reader's
/// texts arrive at a later frame start.
class QrCodeManager : public engine::Behaviour {
 public:
  engine::Handle<engine::ui::RawImage> QR_Code;
  std::shared_ptr<engine::Texture> targetTex;
  engine::Handle<engine::ui::Text> LevelName, CreatorName, BasedOnLevelID, LevelId;
  /// The camera's picture while scanning.
  engine::Handle<engine::ui::RawImage> previewctr;
  engine::Handle<engine::GameObject> successCheck, failCheck;
  /// Pixels per module of the code's picture.
  int moduleSize = 8;
  /// Each text the reader decodes, while it reads.
  std::function<void(const std::string&)> onDecoded;

  engine::ui::RawImage* QR_code() const { return QR_Code.Get(); }
  /// Encodes the text into the shown picture; false (logged) for a text
  /// too long for a QR code.
  bool create_Code(const std::string& text);
  /// The camera on (rear) and the reader working.
  void StartReader();
  void StopReader();
  /// Shows a new code picture, keeping the image's proportions.
  void GetCodeImage(std::shared_ptr<engine::Texture> texture, int width, int height);
  /// Takes the shown picture away.
  void ClearCode();
  void getDataFromReader(const std::string& text);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::ScopedConnection decoded_;
  bool reading_ = false;
  std::uint64_t shownFrame_ = 0;
};

}  // namespace game
