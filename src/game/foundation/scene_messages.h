#pragma once

namespace game {

/// The next-scene message that sends the loading scene on:
/// {"LevelToLoad": the scene name}.
struct LoadingSceneMessage {
  static constexpr const char* kLevelToLoad = "LevelToLoad";
};

/// The "GUI" message that the menu's panel manager reads when its scene
/// starts: {"OpenPanel": the panel to open first, "OpenPanelMessage": a
/// table of values for that panel}.
struct GuiMessage {
  static constexpr const char* kId = "GUI";
  static constexpr const char* kOpenPanel = "OpenPanel";
  static constexpr const char* kOpenPanelMessage = "OpenPanelMessage";
};

}  // namespace game
