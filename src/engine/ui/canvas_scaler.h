#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"

namespace engine::ui {

/// Beside a root Canvas: chooses its scale factor from the window size, so
/// that a screen laid out at the reference resolution fits any window.
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode {
    /// Blends between matching the width (0) and the height (1), on a
    /// logarithmic scale.
    MatchWidthOrHeight,
    /// The canvas is never smaller than the reference resolution.
    Expand,
    /// The canvas is never larger than the reference resolution.
    Shrink,
  };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920, 1080};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 matches the width, 1 the height.
  float matchWidthOrHeight = 0;
  /// The scale factor of ConstantPixelSize.
  float scaleFactor = 1;

  /// The scale factor for a window of `screen` pixels.
  float ScaleFactorFor(Vec2 screen) const;
};

}  // namespace engine::ui
