#pragma once

#include <functional>
#include <optional>

#include "engine/core/math_types.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// The frame every popup of the menus and the services stands in: a cream
/// window under a pill ribbon, fitted labels and layered round buttons. The
/// texts are left to the caller, which localizes them its own way.
class PopupFrame {
 public:
  /// The ribbon's pill and the soft shine across its upper half.
  struct RibbonShape {
    engine::Vec2 size;
    engine::Vec2 shineSize;
    float shineY = 0;
  };

  /// A window of `size` centred in `root`: a panel in `face` (the cream of
  /// every popup by default) stretched over it, which takes the touches.
  static engine::ui::RectTransform* Window(engine::ui::RectTransform& root, engine::Vec2 size,
                                           std::optional<engine::Color> face = std::nullopt);
  /// The same window; with `title`, a ribbon of `ribbon`
  /// over its top edge holds the label `title` makes on it (named "Title",
  /// stretched over the ribbon).
  static engine::ui::RectTransform* Window(engine::ui::RectTransform& root, engine::Vec2 size,
                                           const RibbonShape& shape, engine::Color ribbon,
                                           const std::function<engine::ui::Text*(engine::ui::RectTransform&)>& title);
  /// An empty one-line label of at most `size` points that shrinks to half
  /// of that to fit.
  static engine::ui::Text* FittedLabel(engine::ui::RectTransform& parent, int size,
                                       std::optional<engine::Color> color);
  /// A wide button of `size` in `face` with an empty label, clicking like
  /// every game button.
  static engine::ui::Button* WideButton(engine::ui::RectTransform& parent, const char* name, engine::Color face,
                                        engine::Vec2 size);
  /// A round button: a drop shadow, a darker rim, the face in `face` (which
  /// takes the touches) and a shine; `symbol` puts its sign on top.
  static engine::ui::Button* RoundButton(engine::ui::RectTransform& parent, const char* name, float diameter,
                                         engine::Color face,
                                         const std::function<void(engine::ui::RectTransform&)>& symbol);
  /// Pins `button`'s centre `inset` units in from its window's top-right
  /// corner as the way out; `onClose` runs on a click and checks its own
  /// handles.
  static engine::ui::Button* PinAsClose(engine::ui::Button& button, std::function<void()> onClose, float inset = 24);
};

}  // namespace game
