#pragma once

namespace engine::ui {

class RectTransform;

/// Runs the layout groups and fitters of a subtree: for widths and then for
/// heights, the children's sizes are gathered from the leaves up, then the
/// fitters and groups place them from the top down.
class LayoutRebuilder {
 public:
  static void Rebuild(RectTransform& root);
  /// The same, for code that must read the result at once.
  static void ForceRebuildLayoutImmediate(RectTransform& root) { Rebuild(root); }
};

}  // namespace engine::ui
