#pragma once

namespace engine::ui {
class RectTransform;
}

namespace game {

/// Full-screen pieces shared by the game's simple screens.
class Backdrop {
 public:
  /// A UI object stretched over the whole of `parent`.
  static engine::ui::RectTransform* FullScreen(const char* name, engine::ui::RectTransform& parent);
  /// The game's sky, lightening toward the horizon, over the whole of `parent`.
  static void BuildSky(engine::ui::RectTransform& parent);
};

}  // namespace game
