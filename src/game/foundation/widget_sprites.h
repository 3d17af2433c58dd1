#pragma once

#include <memory>

namespace engine {
class Sprite;
}  // namespace engine

namespace engine::ui {
class Image;
}  // namespace engine::ui

namespace game {

/// The rounded shapes of the game's small widgets, made on first use.
class WidgetSprites {
 public:
  /// Shows a pill (fully round ends) over the image at any height, light
  /// grey for tinting; `outlined` adds a 3-unit darker edge.
  static void MakePill(engine::ui::Image& image, bool outlined);
};

}  // namespace game
