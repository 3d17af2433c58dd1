/*
 * Switches the shader of the camera on its own object on enable and disable, looking the camera up
 * afresh each time.
 */
#include "game/foundation/replacement_shader_effect.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/shader.h"

namespace game {

void ReplacementShaderEffect::OnEnable() {
  auto* cam = GetComponent<engine::Camera>();
  if (cam && replacement) cam->SetReplacementShader(replacement);
}

void ReplacementShaderEffect::OnDisable() {
  if (auto* cam = GetComponent<engine::Camera>()) cam->SetReplacementShader(nullptr);
}

}  // namespace game
