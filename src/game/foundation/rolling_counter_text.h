#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// Rolls a number up as a column of digits sliding past the main text's
/// place, on unscaled time (it runs while the game is paused).
class RollingCounterText : public engine::Behaviour {
 public:
  /// Shows `tar` in the main text (hidden while rolling) and rolls a column
  /// of `from`..`tar` upward over (tar - from) x 0.05 x countTime seconds.
  /// A `tar` below `from` shows the main text at once. A second call while
  /// a roll runs replaces the column; the first roll keeps moving it until
  /// its own time is up.
  void Count(int from, int tar, float countTime);

  /// The counter's resting text.
  engine::Handle<engine::ui::Text> mainCounterText;
  /// The rolling column (made by Count).
  engine::Handle<engine::ui::RectTransform> root;
  int currFrom = -1;
  int currTo = -1;

 private:
  engine::Routine Roll(float duration);
  void BuildColumn(int from, int tar);
};

}  // namespace game
