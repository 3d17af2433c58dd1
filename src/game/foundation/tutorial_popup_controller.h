#pragma once

#include "game/foundation/vrel_gui_panel.h"

namespace game {

/// A plain game panel for tutorial templates that need a panel class.
class TutorialPopupController : public VrelGuiPanel {};

}  // namespace game
