#pragma once

#include "game/foundation/screen_ids.h"
#include "game/foundation/vrel_gui_popup.h"

namespace game {

/// "Online Stars Popup": once per profile, what the purple stars of the
/// online competition are.
class OnlineStarsPopupPanel : public VrelGuiPopup {
 public:
  static constexpr const char* kId = ScreenIds::kOnlineStarsPopup;
  static void RegisterTemplate();
  void ClosePopup();
};

}  // namespace game
