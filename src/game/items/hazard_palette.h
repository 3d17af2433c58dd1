#pragma once

#include "engine/core/math_types.h"

namespace game {

/// The colours every hazard of the level is painted in: dark steel with a
/// red warning accent, so a danger reads the same wherever it stands.
struct HazardPalette {
  static constexpr engine::Color kSteelLight = engine::Color::FromHex(0x9FA8BC);
  static constexpr engine::Color kSteelMid = engine::Color::FromHex(0x6E768A);
  static constexpr engine::Color kSteelDark = engine::Color::FromHex(0x4A5164);
  static constexpr engine::Color kSteelOutline = engine::Color::FromHex(0x262A36);
  static constexpr engine::Color kWarning = engine::Color::FromHex(0xD8392E);
  static constexpr engine::Color kWarningDark = engine::Color::FromHex(0x6E1914);
  static constexpr engine::Color kHazardYellow = engine::Color::FromHex(0xF4C430);
  static constexpr engine::Color kSpark = engine::Color::FromHex(0xFFF07A);
};

}  // namespace game
