#pragma once

#include <memory>

#include "engine/core/object.h"
#include "game/items/collectible.h"

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

namespace game {

/// A coin: one more ActualCoin for the run, a small chime and its picture
/// flying to the HUD's coin counter. Its sparkles leave the coin when it is
/// picked up and stay where they burst; they replay there at the next pickup
/// and go with the coin.
class Coin : public Collectible {
 public:
  ItemType Type() const override { return ItemType::PickupCoin; }

  /// Set by the template: the picture that flies, and the sparkles (a child).
  std::shared_ptr<engine::Sprite> sprite;
  engine::Handle<engine::ParticleSystem> collPS;

 protected:
  void PickUp(GameStateController* state) override;
  void OnDestroy() override;
};

}  // namespace game
