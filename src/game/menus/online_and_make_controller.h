#pragma once

#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"
#include "game/menus/menu_hub.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

/// "OnlineAndMake", the second hub: the online level lists and the player's
/// own levels, which open at a star count; besides those the main hub's ways
/// on. The back key goes back in the screen history.
class OnlineAndMakeController
    : public engine::SingletonBehaviour<OnlineAndMakeController,
                                        engine::SingletonRules{.duplicate = engine::SingletonDuplicate::Keep,
                                                               .search = engine::SingletonSearch::None},
                                        MenuHub> {
 public:
  static constexpr const char* kId = "OnlineAndMake";
  static constexpr const char* kUnlockedParameter = "MyLevelsUnlocked";

  /// Registers the "OnlineAndMake" template.
  static void RegisterTemplate();
  static OnlineAndMakeController* Instance() { return FindInstance(); }

  /// The my-levels buttons and their locked counterparts.
  engine::Handle<engine::GameObject> levelButton;
  engine::Handle<engine::GameObject> levelButtonNew;
  engine::Handle<engine::GameObject> levelButtonDisable;
  engine::Handle<engine::GameObject> levelButtonDisableNew;
  /// The star count and the count that opens my levels.
  engine::Handle<engine::ui::Text> starText;
  /// Plays the one-time unlock (bool "MyLevelsUnlocked").
  engine::Handle<engine::Animator> unlockAnimator;

  void OnOpened(const GuiMessages& messages) override;
  void StartOpenedAnimation() override;

  /// Back in the history, or to the main hub when there is none.
  void Back();
  /// Layout handlers: show the unlocked button, or stop the unlock animation.
  void SetMyLevels();
  void SetMyLevelsDisable();
  /// Whether my levels are open: enough stars, or the developer switch.
  static bool MyLevelsOpen();

 protected:
  void Update() override;

 private:
  /// Shows the unlocked or the locked buttons (all four, or the first pair
  /// alone); saves only when the one-time unlock is shown.
  void RefreshMyLevels(bool allButtons);
};

}  // namespace game
