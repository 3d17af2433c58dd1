#pragma once

#include <memory>

#include "engine/core/behaviour.h"

namespace engine {
class Shader;
}  // namespace engine

namespace game {

/// While enabled (and `replacement` is set), the camera of its own object
/// draws every renderer with `replacement`; disabling gives each renderer its
/// own shader back.
class ReplacementShaderEffect : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Shader> replacement;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
