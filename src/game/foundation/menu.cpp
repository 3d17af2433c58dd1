/*
 * Opens and closes a menu by switching its game object and calling its hooks.
 */
#include "game/foundation/menu.h"

#include "engine/core/game_object.h"

namespace game {

bool Menu::IsActive() const { return gameObject().activeSelf(); }

void Menu::Activate(std::shared_ptr<ActivateParams> activateParams) {
  // An activator may call back after the menu is destroyed; the handle then tests false and
  // nothing is opened.
  engine::Handle<Menu> self(this);
  auto open = [self, activateParams] {
    if (!self) return;
    self->gameObject().SetActive(true);
    self->OnActivate(activateParams);
  };
  if (auto* activator = gameObject().GetComponent<MenuActivator>()) {
    activator->OnActivate(open);
  } else {
    open();
  }
}

void Menu::Deactivate() {
  OnDeactivate();
  gameObject().SetActive(false);
}

}  // namespace game
