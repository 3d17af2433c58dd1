#pragma once

namespace game {

/// Registers the templates of the springs, the special platforms and the
/// hazards: "Items/" + PlatformMoveUp, PlatformMoveUpInverse, GlassPlatform,
/// GlassPlatformInverse, PlatformThrowUp, PlatformThrowUpInverse,
/// CircuralSaw, CircuralSawBig and SpikeBlobEater, and the decorations
/// kBearTrapTemplate and kSpinningWheelTemplate. Pictures are painted when
/// the first copy is made.
void RegisterSpringAndHazardTemplates();

inline constexpr const char* kBearTrapTemplate = "Hazards/BearTrap";
inline constexpr const char* kSpinningWheelTemplate = "Hazards/SpinningWheel";

}  // namespace game
