#pragma once

#include "engine/core/component.h"

namespace game {

/// Marks an object as part of a screen transition; it has no behaviour.
class GuiScreenTransition : public engine::Component {};

}  // namespace game
