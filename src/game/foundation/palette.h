#pragma once

#include "engine/core/math_types.h"
#include "engine/ui/control_style.h"

namespace game {

/// The game's colours: the look of the engine's ready-made controls (handed
/// over at start-up, RegisterGameContent) and of the game's own shapes.
struct Palette {
  static constexpr engine::Color panel = engine::Color(1.0f, 0.965f, 0.914f);       // cream
  static constexpr engine::Color primary = engine::Color(0.298f, 0.718f, 0.961f);   // sky blue
  static constexpr engine::Color positive = engine::Color(0.424f, 0.796f, 0.373f);  // leaf green
  static constexpr engine::Color accent = engine::Color(1.0f, 0.663f, 0.251f);      // orange
  static constexpr engine::Color disabled = engine::Color(0.72f, 0.72f, 0.75f);
  static constexpr engine::Color text = engine::Color(0.231f, 0.208f, 0.314f);      // ink
  static constexpr engine::Color lightText = engine::Color(1.0f, 0.992f, 0.96f);
  static constexpr engine::Color track = engine::Color(0.85f, 0.81f, 0.757f);
  static constexpr engine::Color field = engine::Color(1.0f, 1.0f, 0.98f);

  /// The engine's control style in these colours.
  static constexpr engine::ui::ControlStyle ControlStyle() {
    return {panel, primary, positive, accent, disabled, text, lightText, track, field};
  }
};

}  // namespace game
