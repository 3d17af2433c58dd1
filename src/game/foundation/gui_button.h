#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/foundation/gui_panel_id.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace game {

class GuiPanel;

/// Sits beside a UI button inside a screen. The screen hands it its click
/// callback when it loads; a special function makes the button drive the
/// panel manager by itself. It is interactable only while its screen is open
/// and not animating.
class GuiButton : public engine::Behaviour {
 public:
  enum class SpecialFunction {
    None = 0,
    OpenPanel = 1,
    OpenPreviousPanel = 2,
    OpenPopup = 3,
    ClosePopup = 4,
    CloseAllPopup = 5,
  };

  SpecialFunction specialFunction = SpecialFunction::None;
  GuiPanelID panel;
  GuiPopupID popup;
  engine::Handle<engine::ui::Button> buttonComponent;
  bool initialized = false;
  bool defaultInteracteble = true;

  /// Wires the clicks: each click first raises the screen's
  /// `onClickedButton`, then runs the special function. Called once by the
  /// screen's Init; a second call rewires instead of adding.
  void Init(GuiPanel& owner);
  /// For a button made after its screen was loaded: joins the screen above it
  /// (once) and takes `interactable` as its default state.
  void InitDinamicCreated(bool interactable);
  void SetInteractivity(bool interactivity);
  void ClosedButton();
  void RestoreDefaultButtonState();

 protected:
  void Awake() override;

 private:
  void OnClicked();
  void RunSpecialFunction();
  engine::ui::Button* TakeButton();
  engine::Handle<GuiPanel> owner_;
  engine::ScopedConnection click_;
};

}  // namespace game
