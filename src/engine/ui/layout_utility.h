#pragma once

namespace engine::ui {

class RectTransform;

/// The sizes that layouts read from an object along an axis (0 width,
/// 1 height): a LayoutElement's values where set, else the most any of its
/// layout group and graphic asks for.
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  /// Whether a layout group above leaves this object out.
  static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine::ui
