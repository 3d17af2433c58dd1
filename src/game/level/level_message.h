#pragma once

namespace game {

/// The "Level" message that the level launcher leaves for the level scene,
/// and its keys.
struct LevelMessage {
  static constexpr const char* kId = "Level";
  /// The level's name (text).
  static constexpr const char* kActualLevel = "ActualLevel";
  static constexpr const char* kLevelNumber = "LevelNumber";
  static constexpr const char* kWorldIndex = "WorldIndex";
  /// The author's name, or the level number for a built-in level.
  static constexpr const char* kAuthor = "Author";
  static constexpr const char* kEditorMode = "EditorMode";
  /// The panel the level scene goes back to.
  static constexpr const char* kFromPanel = "FromPanel";
};

}  // namespace game
