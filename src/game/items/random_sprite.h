#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

/// Shows one picture of a list, picked on its first frame (by its place in
/// the world, so a level looks the same every time); with an empty list its
/// object is switched off.
class RandomSprite : public engine::Behaviour {
 public:
  /// Set by the template.
  std::vector<std::shared_ptr<engine::Sprite>> sprites;

 protected:
  void Start() override;
};

}  // namespace game
