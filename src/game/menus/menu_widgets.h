#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/math_types.h"
#include "game/menus/menu_icons.h"
#include "game/player/time_manager.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// The pieces the shop, the settings and the reward popups are built from,
/// in the game's look, sized for the 1920x1080 reference.
class MenuWidgets {
 public:
  /// The face of the cards that stand on a window, and the colours of the
  /// rows and notes on it, and of the ways out.
  static constexpr engine::Color kCardFace = engine::Color::FromHex(0xFFFDF7);
  static constexpr engine::Color kInsetFace = engine::Color::FromHex(0xFBEBD3);
  static constexpr engine::Color kDanger = engine::Color::FromHex(0xF0485A);

  /// A counter with its icon: a rounded pill, the icon overlapping its left
  /// end and the number in it.
  struct Counter {
    engine::ui::RectTransform* root = nullptr;
    engine::ui::Text* value = nullptr;
  };

  /// A one-line label whose text is the key's in the current language, set
  /// again each time it is shown (see LocalizedLabel); it shrinks to fit.
  static engine::ui::Text* Label(engine::ui::RectTransform& parent, const char* key, int size,
                                 std::optional<engine::Color> color = {}, bool bold = false);
  /// The popups' window: a cream panel of `size` with a coloured ribbon over
  /// its top edge holding the title (`titleKey`; empty: none). The ribbon's
  /// label is returned through `title` when asked for.
  static engine::ui::RectTransform* Window(engine::ui::RectTransform& root, engine::Vec2 size, const char* titleKey,
                                           engine::Color ribbon, engine::ui::Text** title = nullptr);
  /// A round button with a white symbol (close, back) that pops when pressed.
  static engine::ui::Button* RoundButton(engine::ui::RectTransform& parent, const char* name, MenuIcons::Icon icon,
                                         engine::Color face, float diameter);
  /// A wide button that pops when pressed: a label by key (or none) and, when
  /// given, an icon left of it.
  static engine::ui::Button* WideButton(engine::ui::RectTransform& parent, const char* name, const char* labelKey,
                                        engine::Color face, engine::Vec2 size,
                                        std::optional<MenuIcons::Icon> icon = {});
  static Counter CounterPill(engine::ui::RectTransform& parent, const char* name, MenuIcons::Icon icon, float width);
  /// The number of a counter, named "Value": bold, "0" until set, shrinking
  /// from 46 to 24 points to fit; the caller places it on its pill.
  static engine::ui::Text* CounterValue(engine::ui::RectTransform& counter, std::optional<engine::Color> color = {});
  /// The red close button at the window's upper right corner; `onClose` runs
  /// on a click.
  static engine::ui::Button* CloseButton(engine::ui::RectTransform& window, std::function<void()> onClose);
  /// A rounded rectangle of `size` with corners of `radius`, taking no touches.
  static engine::ui::Image* Rounded(engine::ui::RectTransform& parent, engine::Vec2 size, engine::Color color,
                                    float radius = 16);
  /// "HH:mm:ss" of the time left, in hours of the day.
  static std::string Countdown(TimeManager::Ticks left);
  /// An image of the sprite, keeping its proportions.
  static engine::ui::Image* Icon(engine::ui::RectTransform& parent, std::shared_ptr<engine::Sprite> sprite,
                                 float size);
};

}  // namespace game
