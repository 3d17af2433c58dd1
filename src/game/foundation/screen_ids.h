#pragma once

namespace game {

/// Ids of screens that other code opens or names before the screen has a
/// class of its own (a screen's class keeps its id as `kId`). An id is the
/// asset path of the screen's template.
struct ScreenIds {
  static constexpr const char* kLevelSelectorPanel = "LevelSelectorPanel";
  static constexpr const char* kOnlineLevelsPanel = "OnlineLevels Panel";
  static constexpr const char* kOwnLevelsPanel = "OwnLevels Panel";
};

}  // namespace game
