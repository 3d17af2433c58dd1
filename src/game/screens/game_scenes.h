#pragma once

namespace game {

/// The shells of the menu scene "mainMenu" and the level scene "Game": their
/// canvas, panel manager, music analyser and the objects that live for the
/// whole run. The menus and the level run fill them with their screens.
class GameScenes {
 public:
  static void RegisterMainMenu();
  static void RegisterGame();
  /// Creates each object of the whole run that does not exist yet (the entry
  /// scene makes them; a scene started on its own makes the missing ones).
  static void EnsurePersistentObjects();
};

}  // namespace game
