#pragma once

#include <functional>
#include <string>

namespace game {

/// Starts levels: saves what must be saved, posts the messages the level
/// scene reads, and goes to "loadingScene" behind the ink transition.
/// Every start is refused, changing nothing, while a transition runs: a
/// caller that pays for the start (a blob's energy) pays through `spend`,
/// which runs only once the start is accepted, or asks CanLoadLevel before
/// it pays.
class LevelLoader {
 public:
  /// Runs at once, once a start is accepted and before anything is saved or
  /// posted; false (nothing left to pay with) refuses the start.
  using Spend = std::function<bool()>;

  /// Whether a start asked for now would be accepted.
  static bool CanLoadLevel();
  /// The protected stored key of the world of the last built-in level started.
  static constexpr const char* kLastPlayedWorldKey = "lastPlayedWorld";

  /// A built-in level: saves the profile, stores "lastPlayedWorld", posts
  /// {"LevelToLoad": "Game"} and "Level", stops the menu music and sends the
  /// level-start analytics. False when the start was refused.
  /// `withTransitionEffect` is not used: a start always shows the ink.
  static bool LoadLevel(const std::string& level, int levelNumber, int worldIndex, bool withTransitionEffect,
                        const Spend& spend = nullptr);
  /// An own or downloaded level, to play or to edit, returning to
  /// `fromPanel`. False when the start was refused.
  static bool LoadLevel(const std::string& level, const std::string& fromPanel, const std::string& author,
                        bool editorMode, const Spend& spend = nullptr);
  /// A built-in level in the editor.
  static bool LoadLevelWithEditor(const std::string& level, int levelNumber, int worldIndex, bool withTransitionEffect);
  /// The analytics of a built-in level's start.
  static void SendAnalysis(const std::string& level, int levelNumber, int worldIndex);
};

}  // namespace game
