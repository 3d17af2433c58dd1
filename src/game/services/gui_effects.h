#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"

namespace game {

/// A tile's entrance: from one of eight sides it slides in, pops from
/// nothing (or shrinks from five times its size) and turns once about a
/// random axis, all three together over 2 s of game time with a springy
/// overshoot. It moves the object's child "Body" when there is one (a
/// layout owns the object's own place). Added to start it.
class GuiEffects : public engine::Behaviour {
 public:
  static constexpr float kSeconds = 2;

  bool isRandom = true;
  /// The screen the tile comes from beyond, in the tile's units.
  engine::Vec2 screenSize{1920, 1080};

  /// The overshooting ease: 0 at 0, 1 at 1, a little past 1 on the way.
  static float Spring(float t);
  bool isDone() const { return time_ >= kSeconds; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Apply(float t);

  engine::Vec3 from_{0}, place_{0}, scale_{1}, axis_{0, 0, 1};
  float startScale_ = 0;
  float time_ = 0;
  bool started_ = false;
};

}  // namespace game
