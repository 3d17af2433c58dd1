#pragma once

#include <cstdint>

namespace game {

/// The items' own small random source: seeded from a cell (or any numbers),
/// so the same place of a level always rolls the same choices on every run
/// and machine, and no random state is shared between objects.
class ItemDice {
 public:
  explicit ItemDice(std::uint32_t seed) : state_(Mix(seed ^ 0x9E3779B9u)) {}
  static ItemDice ForCell(int x, int y, int salt = 0) {
    return ItemDice(static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                    static_cast<std::uint32_t>(salt) * 83492791u);
  }

  std::uint32_t Next() {
    state_ = state_ * 747796405u + 2891336453u;
    return Mix(state_);
  }
  /// 0..count-1, each equally likely (0 for an empty range).
  int Index(int count) { return count > 0 ? static_cast<int>(Next() % static_cast<std::uint32_t>(count)) : 0; }
  /// Uniform in [from, to].
  float Range(float from, float to) {
    return from + (to - from) * static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24);
  }

 private:
  static std::uint32_t Mix(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return v;
  }
  std::uint32_t state_;
};

}  // namespace game
