#pragma once

#include "game/items/level_item_platform.h"

namespace game {

/// A spike strip: a column built like a platform whose free end bristles
/// with spikes. The kill comes from the hazard on its template; a landing
/// only shows its effect and counts nothing.
class LevelItemSpikePlatform : public LevelItemPlatform {
 public:
  ItemType Type() const override { return inverse ? ItemType::SpikeInverse : ItemType::Spike; }
  /// Only the reached flag and the effect follow the value.
  void SetActive(bool value) override { MarkReached(value); }
};

}  // namespace game
