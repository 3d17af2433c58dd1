#pragma once

#include <string>

#include "engine/core/math_types.h"

namespace engine::ui {
class InputField;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace game {

/// Small builders the editor's panels share.
class EditorWidgets {
 public:
  /// A vertical scroll view of `size` whose content lays its children out in
  /// cells of `cell`, `columns` to a row, growing as they come.
  static engine::ui::ScrollRect* GridScrollView(engine::ui::RectTransform& parent, engine::Vec2 size, engine::Vec2 cell,
                                                int columns, engine::Vec2 spacing);
  /// A bold title in the editor's ink, localized by `key`, centred in a
  /// strip of `size`.
  static engine::ui::Text* Title(engine::ui::RectTransform& parent, const char* key, engine::Vec2 size, int fontSize);
  /// A text field whose hint reads `key` in the current language.
  static engine::ui::InputField* Field(engine::ui::RectTransform& parent, const char* key, engine::Vec2 size);
  /// Anchors and pivots `rect` at `anchor` of its parent and puts it at
  /// `position` from there.
  static engine::ui::RectTransform& Place(engine::ui::RectTransform& rect, engine::Vec2 anchor, engine::Vec2 position);
};

}  // namespace game
