#pragma once

#include <string>
#include <vector>

#include "game/level/vrel_atlas.h"

namespace testing_support {

/// "x,y->cx,cy" for every link of the grid, in table order.
inline std::vector<std::string> Links(const game::VrelAtlas& atlas) {
  std::vector<std::string> out;
  for (const auto& [key, child] : atlas.LinkedPositions()) {
    game::AtlasPosition a = game::VrelAtlas::FromKey(key);
    out.push_back(std::to_string(a.x) + "," + std::to_string(a.y) + "->" + std::to_string(child->x) + "," +
                  std::to_string(child->y));
  }
  return out;
}

}  // namespace testing_support
