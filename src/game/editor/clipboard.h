#pragma once

#include <memory>

#include "game/level/vrel_atlas.h"

namespace game {

/// A piece of a level held by the editor: the fragment and where it came
/// from. The fragment's cell (0, 0) is the level's cell (x, y); items built
/// from it point into it, so it is shared, never copied.
struct Clipboard {
  int x = 0;
  int y = 0;
  std::shared_ptr<VrelAtlas> atlas;
};

}  // namespace game
