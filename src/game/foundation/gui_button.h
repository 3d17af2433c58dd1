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
/// and not animating, unless a tutorial step has lifted it.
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
  /// Switched off with its screen (while the screen animates, or while a
  /// popup stands over it).
  void ClosedButton();
  /// Back to its default state when its screen switches its buttons on.
  void RestoreDefaultButtonState();
  /// A lifted button (the control a tutorial step points at) keeps its
  /// default state while its screen has its buttons off; unlifted, it
  /// follows its screen again.
  void SetLifted(bool lifted);
  bool isLifted() const { return lifted_; }

 protected:
  void Awake() override;

 private:
  void OnClicked();
  void RunSpecialFunction();
  engine::ui::Button* TakeButton();
  void ApplyState();
  engine::Handle<GuiPanel> owner_;
  engine::ScopedConnection click_;
  bool closed_ = false;  // switched off with its screen
  bool lifted_ = false;
};

}  // namespace game
