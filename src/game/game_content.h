#pragma once

namespace game {

/// Registers every scene and template of the game with the running engine.
void RegisterGameContent();

}  // namespace game
