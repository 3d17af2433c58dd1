#pragma once

#include <cstdint>
#include <random>

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/items/level_item_platform.h"

namespace engine {
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// A plant in a pot. When anything enters its zone it blinks a warning for
/// a moment and then grows out of the pot, where its jaws kill the blob (a
/// KillOnContact on the plant). A new entry starts the wait over. Landing on
/// the pot counts nothing.
class SpikeBlobEater : public LevelItemPlatform {
 public:
  ItemType Type() const override { return ItemType::SpikeBlobEater; }
  /// Only shows or hides the effect.
  void SetActive(bool value) override;
  /// Growth stopped, the plant back in its pot, hidden, the warning off.
  void ResetLevelItem() override;
  void RestartLevelItem(bool onlyPlatforms) override;
  /// Nothing: the plant is reset with the item.
  void ResetItem() {}
  bool isGrowing() const { return IsRoutineRunning(cur); }

  /// Set by the template: the plant that grows (a child), the warning
  /// picture and the burst played when the plant is out (may be empty).
  engine::Handle<engine::GameObject> plant;
  engine::Handle<engine::SpriteRenderer> colorAble;
  engine::Handle<engine::ParticleSystem> pS;
  /// Ranges (x to y) of the growing time and of the wait before it, seconds.
  engine::Vec2 randomGrowTime{1, 1};
  engine::Vec2 randomGrowDelay{1, 1};
  /// How far the plant moves along its own up direction.
  float growHeight = 1;
  /// The warning blinks during the last warnTime seconds of the wait.
  float warnTime = 1;

 protected:
  void OnCreated() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  engine::Routine Grow();
  float Draw(engine::Vec2 range);
  void SetWarning(float alpha);

  engine::Vec3 origPos{0};
  engine::RoutineHandle cur;
  // The same level plays out the same way each time.
  std::minstd_rand random_{20240601u};
};

}  // namespace game
