#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"
#include "game/foundation/vrel_gui_panel.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class MovingBlobWorldSelect;
class ScrollToCenter;
class WorldButton;

/// "LevelPackSelectorPanel", the world selector: the worlds on a horizontal
/// scroll, each with its stars and the stars that open it, and the selected
/// blob standing on the world played last. A tap on an open world sends the
/// blob over to it and opens that world's level map. Back goes to the main
/// hub.
class LevelPackSelectorPanel
    : public engine::SingletonBehaviour<LevelPackSelectorPanel,
                                        engine::SingletonRules{.duplicate = engine::SingletonDuplicate::Keep,
                                                               .search = engine::SingletonSearch::None},
                                        VrelGuiPanel> {
 public:
  static constexpr const char* kId = "LevelPackSelectorPanel";
  /// World buttons stand this far apart on the scroll.
  static constexpr float kWorldSpacing = 700;

  static void RegisterTemplate();
  static LevelPackSelectorPanel* Instance() { return FindInstance(); }

  engine::Handle<engine::ui::Text> coins, starts;
  engine::Handle<engine::ui::Button> back;
  /// Holds a small figure of the selected blob on the blob button.
  engine::Handle<engine::ui::RectTransform> blobPortrait;
  engine::Handle<MovingBlobWorldSelect> movingBlob;
  engine::Handle<ScrollToCenter> centerScroller;
  /// Entry w is world w's button.
  std::vector<engine::Handle<WorldButton>> worldButtons;
  bool blobTravellingInProgress = false;

  void OnOpened(const GuiMessages& messages) override;
  bool OnBackButtonPressed() override;

  void BackButton();
  void SelectBlob();
  void SelectWorld(int world);
  void OpenShopPopup(int type);
  /// The shop's gate page, as the level map's unlock buttons open it.
  void UnlockGate(int index);
  /// The on-screen back button's state, kept through the screen's opening.
  void SetBackEnabled(bool enabled);

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshCounters();
  engine::ScopedConnection coinChanged_;
};

}  // namespace game
