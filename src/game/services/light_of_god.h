#pragma once

#include <array>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// The redeem button of a menu screen, shown while the publisher's
/// code-status switch is on, and, in debug builds only, four hidden tap
/// spots in the screen's corners: the right eight taps open the developer
/// panel (`target`), switch logging on and write the publisher's event
/// counts to the log. Release builds have neither the spots nor the panel.
class LightOfGod : public engine::Behaviour {
 public:
  /// Whether this build has the hidden developer panel.
#ifdef NDEBUG
  static constexpr bool kHasDebugPanel = false;
#else
  static constexpr bool kHasDebugPanel = true;
#endif
  /// The taps that open the panel: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
  static constexpr std::array<int, 8> kSequence = {0, 1, 2, 3, 0, 2, 1, 3};

  /// Builds the component over the whole of `screen`: the redeem button
  /// (its place is up to the caller, through `btnRedeem`) and, in debug
  /// builds, the tap spots and the developer panel.
  static LightOfGod* Build(engine::ui::RectTransform& screen);

  /// A hidden spot was tapped (0 to 3). Nothing in a release build.
  void InputNum(int number);
  /// The redeem button: opens "Redeem Code Popup".
  void ShowRedeemPopup();
  /// Writes each publisher event name and its count to the log, one per
  /// line; the text is also shown on the developer panel.
  void PrintMTAEvent();

  engine::Handle<engine::GameObject> target;
  engine::Handle<engine::GameObject> btnRedeem;
  engine::Handle<engine::ui::Text> countsText;
  int index = 0;
  bool valid = true;

 protected:
  void OnEnable() override;
};

}  // namespace game
