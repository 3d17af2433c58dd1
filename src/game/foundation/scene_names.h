#pragma once

namespace game {

/// The names the game's scenes are registered and loaded under.
struct SceneNames {
  static constexpr const char* kSplash = "splash";
  static constexpr const char* kMainMenu = "mainMenu";
  static constexpr const char* kLoadingScene = "loadingScene";
  static constexpr const char* kGame = "Game";
};

}  // namespace game
