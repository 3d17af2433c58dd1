#pragma once

#include <functional>
#include <string>

#include "engine/core/math_types.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// The few shapes the services' screens are built from, in the look of the
/// game's menus: a cream window under a coloured title ribbon, wide
/// labelled buttons and a round close button. Labels take their text from
/// a localization key each time they are enabled.
class ServiceScreens {
 public:
  /// A window of `size` centred in `root`; with a title key, a ribbon over its top edge.
  static engine::ui::RectTransform* Window(engine::ui::RectTransform& root, engine::Vec2 size, const char* titleKey,
                                           engine::Color ribbon);
  /// A localized label (bold in Chinese), shrinking to fit.
  static engine::ui::Text* Label(engine::ui::RectTransform& parent, const char* key, int size, engine::Color color);
  static engine::ui::Button* WideButton(engine::ui::RectTransform& parent, const char* name, const char* labelKey,
                                        engine::Color face, engine::Vec2 size);
  /// The popup's main action: a wide green button at `at` in the window;
  /// `onClick` runs on a click and checks its own handles.
  static engine::ui::Button* ActionButton(engine::ui::RectTransform& window, const char* name, const char* labelKey,
                                          engine::Vec2 at, std::function<void()> onClick);
  /// A round red "x" in the window's top-right corner.
  static engine::ui::Button* CloseButton(engine::ui::RectTransform& window, std::function<void()> onClose);
};

}  // namespace game
