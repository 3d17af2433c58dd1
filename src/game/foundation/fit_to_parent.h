#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"

namespace game {

/// Scales its rectangle evenly so that its design size, plus a margin on
/// each side, fits inside its parent: a screen's group of controls keeps its
/// shape from 4:3 to 21:9 and in portrait. Never grows past `maxScale`.
class FitToParent : public engine::Behaviour {
 public:
  engine::Vec2 margin{0};
  float maxScale = 1;

  /// The scale for a design size inside a parent size.
  static float ScaleFor(engine::Vec2 design, engine::Vec2 parent, engine::Vec2 margin, float maxScale);

 protected:
  void Start() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
};

}  // namespace game
