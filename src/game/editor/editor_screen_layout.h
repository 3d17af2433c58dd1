#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

/// Places the editor's controls on its canvas for the screen's shape, from
/// 21:9 landscape to 9:21 portrait, checked every frame so the editor follows
/// a turned phone. Landscape keeps the top row on one line with the tools
/// down the left and the palette down the right; portrait puts the action
/// buttons on a line of their own under the back button and the name, and
/// the level's settings over the bottom edge. Groups that would not fit
/// their room shrink evenly; the windows shrink to the screen.
class EditorScreenLayout : public engine::Behaviour {
 public:
  /// Design sizes of the groups, canvas units.
  static constexpr float kMargin = 24;
  static constexpr float kRowTop = -20;
  static constexpr float kRowHeight = 136;
  static constexpr float kRowGap = 20;

  engine::Handle<engine::ui::RectTransform> levelName;
  engine::Handle<engine::ui::RectTransform> actions;
  engine::Handle<engine::ui::RectTransform> tools;
  engine::Handle<engine::ui::RectTransform> palette;
  engine::Handle<engine::ui::RectTransform> selection;
  engine::Handle<engine::ui::RectTransform> settings;
  engine::Handle<engine::ui::RectTransform> zoom;
  engine::Handle<engine::ui::RectTransform> across;
  engine::Handle<engine::ui::RectTransform> hint;
  /// The windows over the editor (style, patterns, pattern name, message).
  std::vector<engine::Handle<engine::ui::RectTransform>> windows;

  /// Arranges the controls for a canvas of `screen` units now.
  void Arrange(engine::Vec2 screen);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vec2 arranged_{0};
};

}  // namespace game
