#pragma once

#include "engine/core/behaviour.h"

namespace game {

/// A placeholder the templates carry; it does nothing.
class User : public engine::Behaviour {};

}  // namespace game
