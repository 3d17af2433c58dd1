#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/vrel_gui_popup.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace game {

/// "Review Popup": asks, once, how the player likes the game. One to five
/// stars; a low score says thanks and closes, a high one opens the game's
/// store page and waits there until the player comes back. Any answer, and
/// "don't ask again", keeps it from being asked again.
class ReviewPopupController : public VrelGuiPopup {
 public:
  static constexpr const char* kId = ScreenIds::kReviewPopup;
  static constexpr int kLayer = 70;
  static constexpr int kStars = 5;
  /// Scores from here on are sent to the store page.
  static constexpr int kStoreScore = 4;

  static void RegisterTemplate();
  /// The game's store page, in the platform's link form.
  static std::string StorePage();

  /// The gold star of each star button, first to last.
  std::vector<engine::Handle<engine::GameObject>> checkedStars;
  engine::Handle<engine::ui::Button> rateButton;
  int starCount = 0;

  /// A star button (1 to the number of stars): shows that many gold stars
  /// and lets the player send the score.
  void SetStar(int index);
  /// Sends the score chosen: 1 to 3 close with thanks, 4 and 5 open the store
  /// page and keep the popup until the app is back in front. Nothing for
  /// any other score.
  void Rate();
  void DontAskAgain();

 protected:
  /// Coming back to the game (from the store page or anywhere) closes it.
  void OnApplicationPause(bool paused) override;

 private:
  void Suppress();
  void Close();
};

}  // namespace game
