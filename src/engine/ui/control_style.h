#pragma once

#include "engine/core/math_types.h"

namespace engine::ui {

/// The colours the ready-made controls (DefaultControls) are drawn in. The
/// engine's own are plain greys; a game hands over its look at start-up
/// (DefaultControls::SetStyle).
struct ControlStyle {
  /// Panels and cards.
  Color panel = Color(0.92f, 0.92f, 0.92f);
  /// Buttons, scrollbar handles.
  Color primary = Color(0.5f, 0.5f, 0.52f);
  /// Check marks and slider fills.
  Color positive = Color(0.35f, 0.35f, 0.37f);
  /// The chosen item of a dropdown.
  Color accent = Color(0.62f, 0.62f, 0.64f);
  Color disabled = Color(0.75f, 0.75f, 0.75f);
  /// Text on panels and fields.
  Color text = Color(0.15f, 0.15f, 0.15f);
  /// Text on buttons.
  Color lightText = Color(1.0f, 1.0f, 1.0f);
  /// Slider and scrollbar tracks.
  Color track = Color(0.8f, 0.8f, 0.8f);
  /// Text fields, toggle boxes, dropdown frames.
  Color field = Color(0.98f, 0.98f, 0.98f);
};

}  // namespace engine::ui
