#include "game/foundation/global_camera_texture.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"

namespace game {

void GlobalCameraTexture::GenerateRT() {
  cam = GetComponent<engine::Camera>();
  if (!cam) return;
  // Drop the old texture first, so the size below is the camera's own view
  // of the screen and not of its last texture.
  cam->SetTargetTexture(nullptr);
  int shift = std::clamp(downSize, 0, 16);
  int width = std::max(1, cam->pixelWidth() >> shift);
  int height = std::max(1, cam->pixelHeight() >> shift);
  auto rt = engine::RenderTexture::Create(width, height);
  if (!rt) return;
  rt->SetFilter(engine::Texture::Filter::Bilinear);
  cam->SetTargetTexture(rt);
  engine::Shader::SetGlobalTexture(_globalTextureName, rt);
}

}  // namespace game
