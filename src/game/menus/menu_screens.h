#pragma once

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

class MainMenuController;

/// The menus' screens and the menu scene's own pieces.
class MenuScreens {
 public:
  /// Registers the templates of the hubs, the world selector, the level map,
  /// the reward and cloud popups (and, in debug builds, the developer panel).
  static void RegisterTemplates();
  /// Adds the menu scene's start-up controller, and its hills just behind
  /// `panels` (the panel root of the scene's canvas).
  static MainMenuController* BuildMenuScene(engine::ui::RectTransform& panels);
};

}  // namespace game
