#pragma once

namespace game {

/// Registers the templates of the pipes, platforms, spike obstacles, saws
/// and the blob eater with their pictures (part of RegisterTerrainTemplates).
void RegisterObstacleTemplates();

}  // namespace game
