#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

/// Lays a lab screen out for the shape of its window, every frame: each
/// group it knows stands at its landscape place, or at its place on an
/// upright phone (window taller than wide), and the whole composition shrinks
/// evenly where the window is narrower than the design (1920 x 1080 across,
/// 1080 x 1920 upright), so nothing is cut at 4:3 or in portrait.
class LabLayout : public engine::Behaviour {
 public:
  /// Keeps `rect`'s anchored position and scale as its landscape place; on
  /// an upright phone it stands at `portrait`, scaled by `portraitScale`.
  void Add(engine::ui::RectTransform& rect, engine::Vec2 portrait, float portraitScale = 1);
  /// The even shrink for a window of that size.
  static float FitScale(engine::Vec2 window);

 protected:
  void Update() override;

 private:
  struct Spot {
    engine::Handle<engine::ui::RectTransform> rect;
    engine::Vec2 landscape;
    float landscapeScale;
    engine::Vec2 portrait;
    float portraitScale;
  };
  void Apply();
  std::vector<Spot> spots_;
  engine::Vec2 appliedFor_{-1, -1};
};

}  // namespace game
