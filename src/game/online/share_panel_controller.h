#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/vrel_gui_panel.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

class QrCodeManager;

/// "Share Panel". Opened from the description screen with "levelName",
/// "Author" and "share", it shows an own level's share card (logo, name,
/// author, a share text and the QR code of its level code), uploads the
/// level, and shares a screenshot of the card. Opened without values it
/// scans: a QR code of a shared level downloads and stores that level; any
/// other text is refused with a message.
class SharePanelController : public VrelGuiPanel {
 public:
  static constexpr const char* kId = ScreenIds::kSharePanel;
  static constexpr const char* kScreenshotName = "screenshot.png";
  /// Seconds between the opening and the card's code.
  static constexpr float kCardDelay = 1.1f;

  static SharePanelController* Instance();
  /// Registers the "Share Panel" template.
  static void RegisterTemplate();

  engine::Handle<engine::GameObject> QrCode;
  engine::Handle<engine::ui::Text> levelNameText, creatorNameText, shareDescription;
  engine::Handle<engine::GameObject> ShareButton;
  engine::Handle<QrCodeManager> qrCodeManager;
  /// The two logos: the Chinese one alone, the other with its badge.
  engine::Handle<engine::GameObject> englishLogo, chineseLogo, numberFour;
  std::string levelName;
  std::string author;
  std::string levelID;
  /// The level code on the card ("" before it is built or for a level
  /// file that does not read).
  std::string code;

  const std::string& LevelName() const { return levelName; }
  const std::string& Author() const { return author; }

  void Init() override;
  void OnOpened(const GuiMessages& messages) override;
  void SetLevelName(const std::string& name, const std::string& by);
  void GenerateQrCode();
  void ReadQrCode();
  /// The share control: a screenshot of the card to the share sheet.
  void ShareScreenshotWithText();
  void OnBackButton();
  bool OnBackButtonPressed() override;
  /// A text the reader decoded.
  void OnScanned(const std::string& text);
  std::string GetFilePath() const;
  std::string GetFileName() const;

 private:
  engine::Routine Share();
  engine::Routine ShareWhenCaptured(std::string path);
  engine::RoutineHandle card_;
};

}  // namespace game
