#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine::ui {
class Text;
}

namespace game {

/// The consent popup: a title, a description, accept and decline buttons
/// and a link to the privacy page. While it shows, game time stands still;
/// a button restores the time scale it found. Main thread.
class GDPR_Popup : public engine::Behaviour {
 public:
  /// Builds the popup, hidden, on its own canvas above every screen; it
  /// survives scene loads.
  static GDPR_Popup* Build();

  void SetTexts(const std::string& title, const std::string& description, const std::string& positive,
                const std::string& negative);
  /// Stops game time, keeps the callback and shows the popup.
  void ShowPopup(std::function<void(bool)> results);
  /// The two buttons: the callback hears the choice, once; the popup hides.
  void PositiveEvent() { Answer(true); }
  void NegativeEvent() { Answer(false); }
  /// The link button: opens the privacy page.
  void OpenPrivacyPolicy();
  bool isShown() const;

  engine::Handle<engine::ui::Text> titleText, descriptionText, positiveButtonText, negativeButtonText;

 private:
  void Answer(bool accepted);

  std::function<void(bool)> PopupResults;
  engine::Handle<engine::GameObject> window_;
  float timeScaleBefore_ = 1;
};

}  // namespace game
