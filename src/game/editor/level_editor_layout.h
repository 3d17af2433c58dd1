#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

/// The template "LevelEditor": the editor's object with its canvas, camera
/// hold, grid lines and selection outline, and its screen in the game's look:
/// the tool bar down the left, back and the level's name top left, undo,
/// redo, save, test and the camera switch top right, the selection's
/// actions top centre, the start point and the level's size bottom left,
/// the scroll bars and the zoom along the edges.
class LevelEditorLayout {
 public:
  static void RegisterTemplate();
  /// Builds one editor, inactive: showing it (LevelCanvas::SetActive) wakes it.
  static engine::GameObject* Build();
};

}  // namespace game
