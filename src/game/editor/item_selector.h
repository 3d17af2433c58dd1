#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class LevelItem;

/// The frame the editor lays over a picked item: a rounded outline around
/// what the player picks it by (a checkpoint's or a linked child's visual
/// area, else its cells).
class ItemSelector : public engine::Behaviour {
 public:
  /// A frame on `on` (an item or its child), keeping its own size whatever
  /// the scale of what it sits on.
  static ItemSelector* Create(engine::Transform& on);

  /// Fits the frame to its item, whose cells must still lie where its grid
  /// says (an item of a group before the group moves); the frame moves with
  /// the item from then on. Runs when the frame is made.
  void UpdateOnce();
  /// The rectangle the frame was fitted to, in world units at fitting time.
  engine::Rect area() const { return area_; }

  engine::Handle<LevelItem> item;
  engine::Handle<engine::SpriteRenderer> renderer;

 protected:
  void Awake() override;

 private:
  engine::Rect area_{};
};

}  // namespace game
