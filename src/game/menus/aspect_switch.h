#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"

namespace game {

/// Puts its rectangle at one of two places (and, when given, sizes): one for
/// a landscape parent and one for a portrait parent (taller than wide),
/// checked every frame, so a screen rearranges when the phone turns.
class AspectSwitch : public engine::Behaviour {
 public:
  struct Place {
    engine::Vec2 anchor{0.5f};
    engine::Vec2 position{0};
    /// The rectangle's size there; zero keeps the size it has.
    engine::Vec2 size{0};
  };
  Place landscape;
  Place portrait;

 protected:
  void Start() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
};

}  // namespace game
