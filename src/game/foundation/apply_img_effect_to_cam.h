#pragma once

#include "game/foundation/camera_image_effect.h"

namespace game {

/// Draws its camera's image to the screen through `mat` (the main texture is
/// the rendered image) while enabled; disabled, the camera renders straight
/// through. The camera transition applies its material with it.
class ApplyImgEffectToCam : public CameraImageEffect {};

}  // namespace game
