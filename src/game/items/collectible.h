#pragma once

#include <memory>

#include "engine/core/math_types.h"
#include "game/items/fly_up_targets.h"
#include "game/level/level_item.h"

namespace engine {
class Collider2D;
class GameObject;
class Sprite;
}  // namespace engine

namespace game {

class CustomClip;
class AudioConfigDatabase;
class GameStateController;

/// A one-cell item the blob picks up by running through its trigger: it
/// hides, adds to a counter of the run and (mostly) sends its picture flying
/// to the HUD. Only the current blob picks it up, and only once until the
/// next restart, however many of the blob's colliders enter it at once.
class Collectible : public LevelItem {
 public:
  /// Switches on the template's colliders once the item first stands in its cell.
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  /// Also stands the object at the cell's centre, the place a reset puts it back.
  void SetPosition(int x, int y) override;
  void ResetLevelItem() override { ResetItem(); }
  /// Back at its place and shown, to be picked up again.
  virtual void ResetItem();
  bool isCollected() const { return collected_; }

  /// The object's place, noted whenever the item is placed.
  engine::Vec3 startPos{0};

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  /// The pickup itself, after the object has been hidden: the counter, the
  /// sound, the flight, the particles. `state` may be null (no run).
  virtual void PickUp(GameStateController* state) = 0;

  /// Starts the flight of `sprite` from the blob's place on the screen to the
  /// HUD counter of `type`. Without a fly-up layer, a camera or a picture,
  /// nothing flies and the HUD is redrawn at once.
  void FlyToHud(std::shared_ptr<engine::Sprite> sprite, FlyUpTypes type) const;
  static void PlaySound(CustomClip AudioConfigDatabase::*clip);
  /// Plays the object's particle systems and those below it, from the start.
  static void PlayParticles(engine::GameObject& effect);

 private:
  bool collected_ = false;
};

}  // namespace game
