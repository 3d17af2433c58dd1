#pragma once

namespace engine::ui {

/// Where content sits in a rectangle: texts, and children of a layout group.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// The anchor's fraction along an axis: x 0 left .. 1 right; y 0 top .. 1 bottom.
inline float AnchorFraction(TextAnchor anchor, int axis) {
  int i = static_cast<int>(anchor);
  return (axis == 0 ? i % 3 : i / 3) * 0.5f;
}

}  // namespace engine::ui
