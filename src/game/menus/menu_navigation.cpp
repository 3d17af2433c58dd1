#include "game/menus/menu_navigation.h"

#include "game/foundation/gui_panel_manager.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_ids.h"

namespace game::menu_navigation {

void OpenPanel(const char* panel, GuiMessages values) {
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->OpenPanel(panel, std::move(values));
}

void OpenShop(int type) {
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) {
    manager->OpenPopup(menu_ids::kShopPopup, ValueTable{{menu_ids::kShopType, type}});
  }
}

void OpenGatePage(int index) {
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) {
    manager->OpenPopup(menu_ids::kShopPopup,
                       ValueTable{{menu_ids::kShopType, menu_ids::kShopGatePage}, {menu_ids::kShopInfo, index}});
  }
}

void FinishTutorialFirst() {
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) {
    manager->OpenMessagePopup(MenuArt::Text(menu_ids::kFinishTutorial), true);
  }
}

}  // namespace game::menu_navigation
