#pragma once

#include "game/foundation/gui_animator_controlled_by_panel.h"

namespace game {

/// The base of every game popup.
class VrelGuiPopup : public GuiAnimatorControlledByPanel {};

}  // namespace game
