#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/math_types.h"

namespace game {

/// A 16-bit colour: red in bits 15..11, green in 10..5, blue in 4..0. The
/// editor's pattern previews use it.
struct Color565 {
  std::uint16_t color = 0;

  constexpr Color565() = default;
  /// Keeps the top 5, 6 and 5 bits of the 8-bit channels.
  constexpr Color565(std::uint8_t r, std::uint8_t g, std::uint8_t b)
      : color(static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))) {}
  /// The same from a colour's 8-bit channels; alpha is dropped.
  Color565(const engine::Color& c) : Color565(Channel(c.r), Channel(c.g), Channel(c.b)) {}  // NOLINT: implicit by design

  friend constexpr bool operator==(Color565, Color565) = default;

 private:
  static std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
};

}  // namespace game
