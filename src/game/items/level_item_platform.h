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
}  // namespace engine

namespace game {

/// A platform: a column of one or more cells whose free end is the landing
/// surface (its top; the lower end of an inverse platform, which hangs from
/// above). The first time the blob lands on it in a try it lights up, shows
/// its effect, dips briefly and counts (GameStateController::CountPlatform);
/// the level's restart sets it back to untouched. Spike kinds and the blob
/// eater derive from it and show their effect without counting.
class LevelItemPlatform : public LevelItemSprite {
 public:
  /// The tint of a reached platform's top.
  static constexpr engine::Color kReachedTint{0, 1, 0, 1};
  /// How far and how long a landing presses the platform.
  static constexpr float kDipDepth = 0.1f;
  static constexpr float kDipSeconds = 0.1f;

  /// A new run may pick one of the body variants.
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  /// Sizes the collider over the column and moves the top to the free end.
  void SetSize(int w, int h) override;
  /// An inverse platform is placed by its top cell.
  void SetPosition(int x, int y) override;
  /// An inverse platform reports its lowest cell.
  int PosY() const override;
  ItemType Type() const override { return inverse ? ItemType::PlatformInverse : ItemType::Platform; }
  /// Stops a dip that is under way.
  void ResetLevelItem() override;
  /// Back to untouched.
  void RestartLevelItem(bool onlyPlatforms) override;

  virtual bool Inverse() const { return inverse; }
  /// Reached (true) or untouched (false); only a change does anything, so a
  /// platform counts at most once per try.
  virtual void SetActive(bool value);
  bool isReached() const { return active; }

  /// Set by the template.
  bool inverse = false;
  engine::Handle<engine::SpriteRenderer> top;
  engine::Handle<engine::GameObject> effectObject;
  std::vector<std::shared_ptr<engine::Sprite>> Variants;
  /// The collider and the top's place for one cell, taken at creation.
  engine::Handle<engine::BoxCollider2D> collider;
  engine::Vec2 colliderSize{0};
  engine::Vec2 colliderOffset{0};
  engine::Vec3 topPosition{0};

 protected:
  void OnCreated() override;
  /// The landing test: a "Player" collider arriving on the free end.
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  /// A dip cut short by a deactivation is undone.
  void OnDisable() override;
  /// Shows or hides the effect object.
  void ShowEffect(bool shown);
  /// The reached flag and the effect follow the value, when it changes;
  /// nothing is tinted or counted (the spike kinds).
  void MarkReached(bool value);

  bool active = false;

 private:
  engine::Routine Dip();
  void EndDip();

  engine::RoutineHandle dip_;
  bool dipping_ = false;
};

}  // namespace game
