#pragma once

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

class UIHandler;

/// The level scene's heads-up display and its how-to-play cards, built
/// under the scene's canvas beneath its panels, laid out by anchors for
/// every screen from 4:3 to 21:9 and portrait.
class IngameHudLayout {
 public:
  static constexpr const char* kHudName = "IngameHUD";
  static UIHandler* Build(engine::ui::RectTransform& canvas);
};

}  // namespace game
