#pragma once

#include "engine/core/behaviour.h"

namespace engine::ui {

/// Keeps its own RectTransform at a width-to-height ratio, in the UI
/// system's layout pass.
class AspectRatioFitter : public Behaviour {
 public:
  enum class AspectMode {
    None,
    /// The height follows the width.
    WidthControlsHeight,
    /// The width follows the height.
    HeightControlsWidth,
    /// As large as fits inside the parent.
    FitInParent,
    /// As small as covers the parent.
    EnvelopeParent,
  };
  AspectMode aspectMode = AspectMode::None;
  /// Width divided by height; kept above zero.
  float aspectRatio = 1;

  /// Layout pass: applies the ratio (after the widths, on the height pass).
  void SetLayout(int axis);
};

}  // namespace engine::ui
