/*
 * Registers the six online screens by calling each class's own static RegisterTemplate in turn. No
 * screen is built by this function itself, and a screen added to the group needs its own call
 * here.
 */
#include "game/online/online_screens.h"

#include "game/online/input_name.h"
#include "game/online/level_description_panel_controller.h"
#include "game/online/online_competition_panel_controller.h"
#include "game/online/online_stars_popup_panel.h"
#include "game/online/own_level_panel_controller.h"
#include "game/online/share_panel_controller.h"

namespace game {

void OnlineScreens::RegisterTemplates() {
  OwnLevelPanelController::RegisterTemplate();
  OnlineCompetitionPanelController::RegisterTemplate();
  LevelDescriptionPanelController::RegisterTemplate();
  SharePanelController::RegisterTemplate();
  InputName::RegisterTemplate();
  OnlineStarsPopupPanel::RegisterTemplate();
}

}  // namespace game
