#pragma once

namespace game {

class LevelManager;

/// The level scene's frame around the grid, handed to its level manager:
/// the floor under the grid with its cap, the wall at the level's end, the
/// finish gate with its shadows, the spawn marker and the record marker
/// (with its text). The manager sizes and places them as the level changes.
/// Call while the scene is being built, before the manager wakes.
void BuildLevelFrame(LevelManager& manager);

}  // namespace game
