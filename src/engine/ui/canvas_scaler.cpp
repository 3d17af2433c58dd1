/*
 * Divides window by reference size per axis and reduces the two ratios to one scale factor.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // Keeps zero out of the division and non-positive ratios out of log2.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  Vec2 ratio = screen / referenceResolution;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(ratio.x, ratio.y);
    case ScreenMatchMode::Shrink: return std::max(ratio.x, ratio.y);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      float logWidth = std::log2(ratio.x);
      float logHeight = std::log2(ratio.y);
      // Ratios 0.5 and 2 at match 0.5 give 1, where a linear blend gives 1.25.
      return std::exp2(logWidth + (logHeight - logWidth) * match);
    }
  }
}

}  // namespace engine::ui
