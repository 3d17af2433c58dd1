#pragma once

#include "engine/core/behaviour.h"

namespace game {

/// A marker on buttons; it has no fields and does nothing.
class ButtonPlaySoundOnClick : public engine::Behaviour {};

}  // namespace game
