#pragma once

#include <memory>

#include "engine/core/object.h"
#include "game/level/level_item_sprite.h"

namespace engine {
class BoxCollider2D;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

enum class galssStates { Normal = 0, Damaged = 1, Breaked = 2 };

/// A pane of glass on a frame that breaks at the blob's first touch from any
/// side: the pane vanishes, the frame shows its cracked picture and the
/// collider turns into a trigger, so the blob falls through. It never counts
/// among the level's platforms. Whole again on every restart.
class GlassPlatform : public LevelItemSprite {
 public:
  ItemType Type() const override { return inverse ? ItemType::GlassPlatformInverse : ItemType::GlassPlatform; }
  /// Switches on the template's collider once the pane first stands in its cells.
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  void RestartLevelItem(bool onlyPlatforms) override { Restart(); }
  /// Whole again: the pane shown, the frame's normal picture, solid.
  void Restart();
  galssStates state() const { return state_; }

  /// Set by the template.
  bool inverse = false;
  std::shared_ptr<engine::Sprite> normalGlassPlatfrom;
  std::shared_ptr<engine::Sprite> damagedGlassPlatfrom;
  /// The pane, a child of the frame.
  engine::Handle<engine::SpriteRenderer> glassRender;

 protected:
  void OnCreated() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  void Break();

  galssStates state_ = galssStates::Normal;
  engine::Handle<engine::BoxCollider2D> collider_;
};

}  // namespace game
