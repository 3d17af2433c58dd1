/*
 * Turns plain calls from the menus into popups: the shop on a given page, its gate page or a
 * message, with nothing kept between calls.
 */
#include "game/menus/menu_navigation.h"

#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/screen_ids.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_ids.h"
#include "game/menus/shop_popup_panel.h"

namespace game::menu_navigation {

void OpenShop(int type) {
  ShopPopupPanel::Open(static_cast<ShopPopupType>(type));
}

// Sends the page and the gate in one table. `index` goes on unchanged, so the unlock button of
// gate 3 sends 2.
void OpenGatePage(int index) {
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) {
    manager->OpenPopup(ScreenIds::kShopPopup,
                       ValueTable{{ShopPopupPanel::kTypeEntry, static_cast<int>(ShopPopupType::gate)},
                                  {ShopPopupPanel::kInfoEntry, index}});
  }
}

void FinishTutorialFirst() {
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) {
    manager->OpenMessagePopup(MenuArt::Text(menu_ids::kFinishTutorial), true);
  }
}

}  // namespace game::menu_navigation
