#pragma once

namespace game {

/// The run's development aids (the kill key, the invincibility switch, the
/// free helmet of the godMode setting) exist in debug builds only.
#ifdef NDEBUG
inline constexpr bool kDevelopmentCheats = false;
#else
inline constexpr bool kDevelopmentCheats = true;
#endif

}  // namespace game
