#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"
#include "game/menus/menu_hub.h"
#include "game/services/cloud_save.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace game {

class CloudSaveIndicator;

/// "Main Menu panel", the menu scene's root panel: play (the tutorial's
/// levels, then the world selector), the lab, the online lists, the second
/// hub, the editor, the shop and the cloud sync with its lamp. The back key
/// on it asks whether to leave the game.
class MainMenuPanelController
    : public engine::SingletonBehaviour<MainMenuPanelController,
                                        engine::SingletonRules{.duplicate = engine::SingletonDuplicate::Keep,
                                                               .search = engine::SingletonSearch::None},
                                        MenuHub> {
 public:
  static constexpr const char* kId = "Main Menu panel";
  /// Made non-interactable for this long after each opening.
  static constexpr float kButtonBlockSeconds = 1;

  /// Registers the "Main Menu panel" template.
  static void RegisterTemplate();
  /// The hub of the loaded menu scene; no search.
  static MainMenuPanelController* Instance() { return FindInstance(); }

  engine::Handle<CloudSaveIndicator> cloudSaveIndicator;
  /// Target of the tutorial hand.
  engine::Handle<engine::GameObject> playButton;
  /// The daily reward view: while it is shown it takes the back key.
  engine::Handle<engine::GameObject> dailyReward;
  engine::Handle<engine::ui::Button> multiplayerButton;
  engine::Handle<engine::ui::Button> startButton;
  engine::Handle<engine::ui::Button> laborButton;

  void OnOpened(const GuiMessages& messages) override;
  bool OnBackButtonPressed() override;
  void StartOpenedAnimation() override;

  /// Mirrors the cloud store's state on the lamp.
  void OnCloudSaveChangedState(CloudSaveState state);

 protected:
  void OnAwake() override;
  void OnDisable() override;

 private:
  engine::Routine BlockButtons();
  engine::Routine OpenWhenOpened(std::string panel);
  void SetBlocked(bool blocked);
  void RouteTutorial(int state);

  engine::ScopedConnection cloudState_;
  // Every end of a list fetch refreshes this hub's online button, whichever hub asked.
  engine::ScopedConnection listsFetched_;
  engine::RoutineHandle block_;
  bool blocked_ = false;
};

}  // namespace game
