#pragma once

#include "game/items/level_item_platform.h"

namespace game {

/// A one-cell spiked mine floating in the air (hanging when inverse). The
/// kill comes from the hazard on its template; a landing only shows its
/// effect and counts nothing.
class SpikeFloating : public LevelItemPlatform {
 public:
  ItemType Type() const override { return inverse ? ItemType::SpikeFloatingInverse : ItemType::SpikeFloating; }
  /// Only the reached flag and the effect follow the value.
  void SetActive(bool value) override { MarkReached(value); }
};

}  // namespace game
