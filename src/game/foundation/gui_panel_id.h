#pragma once

#include <string>

#include "game/foundation/screen_ids.h"

namespace game {

/// A panel's screen id as set on managers and buttons: the asset path of the
/// panel's template. Ids of panels and of popups are distinct types, so
/// comparing one with the other does not compile.
struct GuiPanelID {
  std::string id;
  friend bool operator==(const GuiPanelID&, const GuiPanelID&) = default;
};

/// A popup's screen id (see GuiPanelID).
struct GuiPopupID {
  std::string id;
  friend bool operator==(const GuiPopupID&, const GuiPopupID&) = default;
};

}  // namespace game
