/*
 * Forwards each request to the panel manager, which is looked up anew on every call, so no pointer
 * outlives a scene. Without a manager the request is dropped, not queued, along with its table of
 * values.
 */
#include "game/foundation/screen_calls.h"

#include "game/foundation/gui_panel_manager.h"

namespace game::ScreenCalls {

void OpenPanel(const std::string& id) {
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->OpenPanel(id);
}

void OpenPanel(const std::string& id, ValueTable messages) {
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->OpenPanel(id, std::move(messages));
}

void OpenPopup(const std::string& id) {
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->OpenPopup(id);
}

void OpenPopup(const std::string& id, ValueTable messages) {
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->OpenPopup(id, std::move(messages));
}

}  // namespace game::ScreenCalls
