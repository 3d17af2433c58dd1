#pragma once

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/items/item_dice.h"
#include "game/items/level_item_platform.h"

namespace engine {
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// A plant in a pot that snaps up out of it: anything entering its zone
/// starts a warning blink, after a random delay the plant grows out along
/// its up direction (its own hazard kills), and it stays out until the
/// level's restart puts it back. A second entry restarts the sequence.
class SpikeBlobEater : public LevelItemPlatform {
 public:
  ItemType Type() const override { return ItemType::SpikeBlobEater; }
  /// Only the reached flag and the effect follow the value.
  void SetActive(bool value) override { MarkReached(value); }
  /// Stops the sequence; the plant goes back into its pot, hidden, and the warning goes out.
  void ResetLevelItem() override;
  /// Nothing: the reset above does it all.
  void ResetItem() {}
  bool isGrowing() const { return IsRoutineRunning(cur); }

  /// Set by the template.
  engine::Handle<engine::GameObject> plant;
  engine::Handle<engine::SpriteRenderer> colorAble;
  engine::Handle<engine::ParticleSystem> pS;
  /// Ranges (from, to) of the growing time and of the delay before it, in seconds.
  engine::Vec2 randomGrowTime{1, 1};
  engine::Vec2 randomGrowDelay{1, 1};
  /// How far the plant comes out, along its own up direction.
  float growHeight = 1;
  /// The warning blinks during the last `warnTime` seconds of the delay.
  float warnTime = 1;
  /// The plant's place in its pot, taken at creation.
  engine::Vec3 origPos{0};

 protected:
  void OnCreated() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  engine::Routine Grow();
  void SetWarning(float alpha);

  engine::RoutineHandle cur;
  ItemDice dice_{0};
  bool seeded_ = false;
};

}  // namespace game
