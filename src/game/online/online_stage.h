#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

/// The stage an online screen's content stands on: a design size for a
/// landscape window and one for an upright window (taller than wide), and
/// the blocks that stand elsewhere upright, checked every frame so that the
/// screen rearranges when the phone turns. A FitToParent after it on the
/// same object scales the stage into its room.
class OnlineStage : public engine::Behaviour {
 public:
  struct Block {
    engine::Handle<engine::ui::RectTransform> rect;
    /// Centre-anchored places on the stage.
    engine::Vec2 landscape{0};
    engine::Vec2 portrait{0};
  };
  engine::Vec2 landscapeSize{0};
  engine::Vec2 portraitSize{0};
  std::vector<Block> blocks;

  /// Moves `block` to `portrait` on an upright window; its landscape place
  /// is where it stands now, taken as centre-anchored.
  void PlaceUpright(engine::ui::RectTransform& block, engine::Vec2 portrait);
  bool IsUpright() const { return upright_; }

 protected:
  void Start() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
  bool upright_ = false;
};

}  // namespace game
