#pragma once

#include "engine/core/component.h"

namespace game {

/// A marker the level templates carry; it does nothing at run time.
class SceneViewCameraFollower : public engine::Component {};

}  // namespace game
