#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class GuiUtility {
 public:
  /// Reorders the direct children of `parent`: active ones first, then by
  /// local z from the largest to the smallest, so that the screens of higher
  /// layers (lower z) come later and are drawn over the others.
  static void SortDirectChildren(engine::Transform& parent);
};

}  // namespace game
