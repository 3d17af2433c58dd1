#pragma once

#include "game/items/collectible.h"

namespace game {

/// A blueprint: one more blueprint for the run and a chime. Nothing flies
/// and the HUD is not redrawn: no counter shows blueprints.
class Blueprint : public Collectible {
 public:
  ItemType Type() const override { return ItemType::Blueprint; }

 protected:
  void PickUp(GameStateController* state) override;
};

}  // namespace game
