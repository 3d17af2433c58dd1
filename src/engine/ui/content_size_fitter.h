#pragma once

#include "engine/core/behaviour.h"

namespace engine::ui {

/// Sizes its own RectTransform to what its content asks for (its layout
/// group's or its graphic's sizes), in the UI system's layout pass.
class ContentSizeFitter : public Behaviour {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  /// Layout pass: applies the fit along `axis` (0 width, 1 height).
  void SetLayout(int axis);
};

}  // namespace engine::ui
