#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/vrel_gui_popup.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// What the share card says about the level just finished; the level and
/// the player's store lie above the services, so the game hands these in.
struct ShareCardFacts {
  /// The actual level's number.
  int levelNumber = 0;
  /// The localization key of the last played world's name.
  std::string worldNameKey;
  /// The stored tries of the actual level (1 when none are stored).
  int tries = 1;
};

/// "Share Popup": a card of the level just finished (the logo, the world,
/// the level and one of three boasting lines) whose share button captures
/// the screen into "screenshot.png" in the data folder and hands that file
/// to the share sheet. Main thread.
class SharePopupController : public VrelGuiPopup {
 public:
  static constexpr const char* kId = ScreenIds::kSharePopup;
  static constexpr int kLayer = 50;
  /// A capture that has not appeared by then is given up (and logged).
  static constexpr double kCaptureWaitSeconds = 5;

  using Facts = std::function<ShareCardFacts()>;
  using LogoBuilder = std::function<void(engine::ui::RectTransform& parent)>;
  /// Registers the "Share Popup" template; `facts` is read when the card is
  /// first set up and `logo` draws the game's logo.
  static void RegisterTemplate(Facts facts, LogoBuilder logo);

  /// The card's texts and logo for the current language; once, on the
  /// popup's first frame.
  void SetupText();
  /// The share button: captures and shares (an earlier share still waiting
  /// for its capture gives way).
  void Share();
  /// The close button.
  void ClosePopup();

  engine::Handle<engine::ui::Text> worldName, levelName, shareDescription;
  engine::Handle<engine::GameObject> englishLogo, chineseLogo, numberFour;
  std::string ScreenshotName = "screenshot.png";
  Facts facts;
  /// Which boasting line the card shows (1 to 3).
  int descriptionIndex = 0;

 protected:
  void Start() override;

 private:
  engine::Routine ShareWhenCaptured(std::string path);
};

}  // namespace game
