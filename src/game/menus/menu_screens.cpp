/*
 * Sets up the menus in two separate steps: one has each screen class register its own template,
 * the other adds the hills and the start-up controller to a scene. It keeps no state of its own.
 */
#include "game/menus/menu_screens.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/cloud_popup_controller.h"
#include "game/menus/developer_screens.h"
#include "game/menus/level_pack_selector_panel.h"
#include "game/menus/level_selector_panel.h"
#include "game/menus/main_menu_controller.h"
#include "game/menus/main_menu_panel_controller.h"
#include "game/menus/menu_back_ground_colorer.h"
#include "game/menus/online_and_make_controller.h"
#include "game/menus/results_panel_controller.h"
#include "game/menus/review_popup_controller.h"
#include "game/menus/reward_popup_panel.h"

namespace game {

void MenuScreens::RegisterTemplates() {
  MainMenuPanelController::RegisterTemplate();
  OnlineAndMakeController::RegisterTemplate();
  LevelPackSelectorPanel::RegisterTemplate();
  LevelSelectorPanel::RegisterTemplate();
  RewardPopupPanel::RegisterTemplate();
  CloudPopupController::RegisterTemplate();
  ResultsPanelController::RegisterTemplate();
  ReviewPopupController::RegisterTemplate();
#ifndef NDEBUG
  DeveloperPanel::RegisterTemplate();
#endif
}

MainMenuController* MenuScreens::BuildMenuScene(engine::ui::RectTransform& panels) {
  // Null when `panels` has no parent; the scene then goes without hills but still gets its
  // controller.
  engine::ui::RectTransform* canvas = panels.parentRect();
  if (canvas) {
    // Over the sky, under every panel and popup.
    MenuBackGroundColorer* hills = MenuBackGroundColorer::Build(*canvas);
    // Taking over the index of `panels` puts the hills directly before it among the canvas's
    // children: with `panels` at 1, the hills get 1 and `panels` moves to 2.
    hills->transform().SetSiblingIndex(panels.transform().GetSiblingIndex());
  }
  return engine::GameObject::Create("MainMenuController")->AddComponent<MainMenuController>();
}

}  // namespace game
