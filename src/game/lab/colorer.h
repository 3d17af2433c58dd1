#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/player/profile.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

/// Tints its object and the listed ones in one of the liquids' colours (the
/// profile's table): an image or a sprite takes the colour, particles start
/// in it. Tints with `colors` when it wakes.
class Colorer : public engine::Behaviour {
 public:
  void SetColor(fColors color);

  fColors colors = fColors::green;
  std::vector<engine::Handle<engine::GameObject>> gos;

 protected:
  void Awake() override;
};

}  // namespace game
