#pragma once

#include "engine/core/math_types.h"
#include "game/level/level_manager.h"

namespace game {

/// The world centre of cell (x, y), where a one-cell item's object stands.
inline engine::Vec3 CellCentre(int x, int y) {
  return {static_cast<float>(x) * LevelManager::GRID_SIZE + LevelManager::GRID_HALF_SIZE,
          static_cast<float>(y) * LevelManager::GRID_SIZE + LevelManager::GRID_HALF_SIZE, 0};
}

}  // namespace game
