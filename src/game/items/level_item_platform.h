#pragma once

#include <memory>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/level/level_item_sprite.h"

namespace engine {
class BoxCollider2D;
class GameObject;
class Sprite;
class SpriteRenderer;
struct Collision2D;
}  // namespace engine

namespace game {

/// What the runs are scored by: a column one cell wide and one or more cells
/// high that stands on what is below it or, `inverse`, hangs from above. Its
/// body picture has its pivot at the end it stands on (an inverse template
/// mirrors it vertically), so it grows away from that end. A landing of the
/// blob on its free end marks it reached: the top turns green, the run counts
/// it once per try, and the platform dips for a moment.
class LevelItemPlatform : public LevelItemSprite {
 public:
  static constexpr float kDipDepth = 0.1f;
  static constexpr float kDipSeconds = 0.1f;

  /// A new item takes a picture of `Variants` (when there are any) first.
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  /// Also sizes the collider and moves the top to the free end.
  void SetSize(int w, int h) override;
  /// An inverse platform is anchored at its top cell.
  void SetPosition(int x, int y) override;
  /// An inverse platform reports its lowest cell.
  int PosY() const override;
  ItemType Type() const override { return inverse ? ItemType::PlatformInverse : ItemType::Platform; }
  /// Unreached again for the next try.
  void RestartLevelItem(bool onlyPlatforms) override;

  virtual bool Inverse() const { return inverse; }
  /// Reached (true) or not: the first reach of a try lights the top, shows
  /// the effect, counts the platform (GameStateController::CountPlatform)
  /// and dips; un-reaching only dims it again. Any other call does nothing.
  virtual void SetActive(bool value);
  bool isActive() const { return active; }

  /// Set by the template.
  bool inverse = false;
  /// The landing surface, a child; may be empty.
  engine::Handle<engine::SpriteRenderer> top;
  /// Shown while the platform is reached; may be empty.
  engine::Handle<engine::GameObject> effectObject;
  /// Alternative body pictures; one is drawn for each new item.
  std::vector<std::shared_ptr<engine::Sprite>> Variants;
  /// The solid body; the template's box collider on the item's object.
  engine::Handle<engine::BoxCollider2D> collider;

 protected:
  /// Reads the one-cell collider and top placement.
  void OnCreated() override;
  /// A touch of the blob on the free end reaches the platform.
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  /// A dip cut short by deactivation leaves the platform at its full size.
  void OnDisable() override;
  /// Marks the platform reached or not and shows its effect to match,
  /// counting nothing: what the kinds that score nothing do.
  void SetReached(bool value);

  engine::Vec2 colliderSize{0};
  engine::Vec2 colliderOffset{0};
  engine::Vec3 topPosition{0};
  bool active = false;

 private:
  engine::Routine UpDown();
  void Dip(bool down);

  bool dipped_ = false;
};

}  // namespace game
