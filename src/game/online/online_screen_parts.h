#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine::ui

namespace game {

class OnlineStage;

/// The pieces the level lists, the description and the share screens are
/// built from, in the game's look at the 1920x1080 reference, and what they
/// ask of the scene around them.
class OnlineScreenParts {
 public:
  static constexpr engine::Color kSky = engine::Color::FromHex(0xA9DDF3);
  static constexpr engine::Color kCard = engine::Color::FromHex(0xFFF8EC);
  static constexpr engine::Color kInset = engine::Color::FromHex(0xF6E7CF);
  static constexpr engine::Color kGreen = engine::Color::FromHex(0x6CCB5F);
  static constexpr engine::Color kBlue = engine::Color::FromHex(0x4CB7F5);
  static constexpr engine::Color kOrange = engine::Color::FromHex(0xF5A33B);
  static constexpr engine::Color kPurple = engine::Color::FromHex(0x9B6CE0);
  static constexpr engine::Color kGrey = engine::Color::FromHex(0xB8B3C4);

  using StarToggles = std::array<engine::Handle<engine::ui::Toggle>, 3>;

  /// The design size of a screen's stage.
  static constexpr engine::Vec2 kStageSize{1920, 1080};
  /// A full-screen window under the root with a soft sky, the title ribbon
  /// of `titleKey` and the round back button, which runs `onBack`; and the
  /// stage the screen's content stands on, kStageSize scaled evenly to fit
  /// the window from 4:3 to 21:9, below the title; upright, the stage takes
  /// `uprightSize` instead, and blocks placed with OnlineStage stand where
  /// they are told.
  struct Frame {
    engine::ui::RectTransform* window = nullptr;
    engine::ui::RectTransform* stage = nullptr;
    OnlineStage* shape = nullptr;
    engine::ui::Button* back = nullptr;
  };
  static Frame Furnish(engine::ui::RectTransform& root, const char* titleKey, std::function<void()> onBack,
                       engine::Vec2 uprightSize = kStageSize);
  /// A control's action: the screen's operation, while the screen lives.
  template <class Screen>
  static std::function<void()> Call(engine::Handle<Screen> screen, void (Screen::*operation)()) {
    return [screen, operation] {
      if (screen) (screen.Get()->*operation)();
    };
  }
  /// A rounded card of `size` at `position`, taking no touches.
  static engine::ui::Image* Card(engine::ui::RectTransform& parent, const std::string& name, engine::Vec2 position,
                                 engine::Vec2 size, engine::Color color = kCard);
  /// A big button with the key's label that pops when pressed; runs `onClick`.
  static engine::ui::Button* Button(engine::ui::RectTransform& parent, const std::string& name, const char* key,
                                    engine::Color color, engine::Vec2 position, engine::Vec2 size,
                                    std::function<void()> onClick);
  /// Three stars that fill gold, for showing only.
  static StarToggles Stars(engine::ui::RectTransform& parent, engine::Vec2 position, float size);
  /// The first `count` stars on, the rest off.
  static void SetStars(const StarToggles& stars, int count);
  /// A purple star: what the online competition counts.
  static engine::ui::RectTransform* PurpleStar(engine::ui::RectTransform& parent, engine::Vec2 position, float size);

  /// Takes every child away at once (they are destroyed at the frame's end).
  static void ClearChildren(engine::ui::RectTransform& parent);

  /// A popup's window of `size` on a dimmed backdrop, with the title
  /// ribbon of `titleKey` over its top edge; it shrinks to fit a narrow
  /// screen.
  static engine::ui::RectTransform* PopupWindow(engine::ui::RectTransform& root, engine::Vec2 size, const char* titleKey);

  static bool Online();
  static std::string Localized(const std::string& key);
  /// "Message Popup" with the key's text, as a negative message with one
  /// Yes button.
  static void ShowMessage(const std::string& key);
  /// Whether the scene's word check lets the player's text through (see
  /// ITypedTextCheck); without one, it does.
  static bool CheckStringValid(std::string_view text);
};

}  // namespace game
