#pragma once

#include "game/foundation/gui_panel.h"

namespace game::menu_navigation {

/// These act on the scene's screen manager and do nothing without one.
/// "Shop Popup" on page `type`.
void OpenShop(int type);
/// The shop's gate page for the gate after gate `index` + 1 (the unlock
/// buttons pass the gate's number less one).
void OpenGatePage(int index);
/// The negative message that the tutorial has to be finished first.
void FinishTutorialFirst();

}  // namespace game::menu_navigation
