#pragma once

namespace game {

/// Registers the templates of the ground kinds, the jelly, the pipes, the
/// platforms and the spike obstacles ("Items/<catalogue name>") with their
/// pictures. Once per engine, at start-up.
void RegisterTerrainTemplates();

/// The tags the run tells surfaces apart by.
inline constexpr const char* kGroundTag = "Ground";
inline constexpr const char* kPlatformTag = "Platform";
inline constexpr const char* kGravityJellyTag = "gravityJelly";

}  // namespace game
