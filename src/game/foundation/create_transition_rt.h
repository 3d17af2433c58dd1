#pragma once

#include "game/foundation/camera_image_effect.h"

namespace game {

/// Passes every image its camera renders through `mat` on the way to the
/// camera's output (its render texture); the ink transition draws its ink
/// this way.
class CreateTransitionRT : public CameraImageEffect {};

}  // namespace game
