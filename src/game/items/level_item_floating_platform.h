#pragma once

#include "game/items/level_item_platform.h"

namespace game {

/// A one-cell platform floating in the air (hanging when inverse); it
/// counts like any platform.
class LevelItemFloatingPlatform : public LevelItemPlatform {
 public:
  ItemType Type() const override {
    return inverse ? ItemType::FloatingPlatformInverse : ItemType::FloatingPlatform;
  }
};

}  // namespace game
