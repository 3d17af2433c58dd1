/*
 * Files menus by id, both those built from templates and those already under the manager, and
 * shows them through a stack. Show pushes an entry, and Back pops it and reopens the one below
 * with the parameters it was shown with. A popup with a known template gets a new copy at each
 * Show, which Back destroys.
 */
#include "game/foundation/menu_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

void MenuManager::OnAwake() {
  std::map<const engine::GameObject*, std::string> built;
  for (const std::string& path : menuTemplates) {
    if (engine::GameObject* object = engine::Resources::Instantiate(path, &gameObject().transform())) {
      built[object] = path;
    }
  }
  for (Menu* menu : gameObject().GetComponentsInChildren<Menu>(true)) {
    int id = menu->UniqueID();
    menus_[id] = menu;
    // The Menu component may sit below the template's root, so the search climbs its parents until
    // it meets a built object.
    for (const engine::Transform* t = &menu->transform(); t; t = t->parent()) {
      if (auto it = built.find(&t->gameObject()); it != built.end()) {
        templateOf_[id] = it->second;
        break;
      }
    }
    menu->gameObject().SetActive(false);
  }
}

void MenuManager::Start() {
  if (startMenu) Show(startMenu->UniqueID(), nullptr);
}

bool MenuManager::Show(int id, std::shared_ptr<ActivateParams> params) {
  auto found = menus_.find(id);
  if (found == menus_.end() || !found->second) {
    engine::Log::Error("Menu was not found with this name:", id);
    return false;
  }
  Menu* menu = found->second.Get();
  if (menu->IsPopup()) {
    if (auto path = templateOf_.find(id); path != templateOf_.end()) {
      engine::Transform* parent = menu->transform().parent();
      if (engine::GameObject* copy = engine::Resources::Instantiate(path->second, parent)) {
        if (Menu* fresh = copy->GetComponentInChildren<Menu>(true)) {
          // Hidden first, so that the IsActive test below fails and Activate runs with the
          // parameters.
          fresh->gameObject().SetActive(false);
          menu = fresh;
        }
      }
    }
  }
  // Read before the push, which makes the new menu the current one.
  Menu* previous = CurrentMenu();
  menuStack_.push_back({menu, params});
  // A popup leaves the menu under it open.
  if (previous && previous != menu && !menu->IsPopup()) previous->Deactivate();
  if (!menu->IsActive()) menu->Activate(params);
  return true;
}

void MenuManager::Back() {
  // The last entry is never popped, so there is something to go back to.
  if (menuStack_.size() < 2) return;
  Entry top = menuStack_.back();
  menuStack_.pop_back();
  if (Menu* menu = top.menu.Get()) {
    menu->Deactivate();
    // Only a copy goes; the filed popup stays for the next Show.
    bool filed = false;
    for (const auto& [id, m] : menus_) filed = filed || m.Get() == menu;
    if (menu->IsPopup() && !filed) engine::Destroy(&menu->gameObject());
  }
  const Entry& now = menuStack_.back();
  if (now.menu && !now.menu->IsActive()) now.menu->Activate(now.params);
}

Menu* MenuManager::CurrentMenu() const { return menuStack_.empty() ? nullptr : menuStack_.back().menu.Get(); }

}  // namespace game
