#pragma once

#include <string>

#include "game/foundation/value_table.h"

namespace game {

/// Screen requests from code that may run where the scene has no panel
/// manager (a screen shown on its own, a level scene without menus): each
/// asks the scene's manager and does nothing without one. Main thread.
namespace ScreenCalls {

/// Opens the panel with no values.
void OpenPanel(const std::string& id);
void OpenPanel(const std::string& id, ValueTable messages);
/// Opens the popup with no values.
void OpenPopup(const std::string& id);
void OpenPopup(const std::string& id, ValueTable messages);

}  // namespace ScreenCalls

}  // namespace game
