#pragma once

#include "engine/core/object.h"
#include "game/foundation/vrel_panel_manager_base.h"

namespace engine::ui {
class Canvas;
}  // namespace engine::ui

namespace game {

/// The manager of the menu scene: its first panel can be named by a waiting
/// "GUI" message ("OpenPanel", with the values of "OpenPanelMessage").
class VrelPanelManager : public VrelPanelManagerBase {
 public:
  /// The menu's effects, switched on when the menu starts.
  engine::Handle<engine::GameObject> effectRoot;
  engine::Handle<engine::ui::Canvas> canvas;

  /// Draws the object's canvas as an overlay while the cross-promotion panel
  /// is shown.
  void OpenMoreGames(engine::GameObject& canvasToKill);
  void ResetCanvas();
  /// Logs the visits of the level lists.
  void OnButtonOpensPanel(const std::string& id) override;

 protected:
  void Start() override;

 private:
  engine::ScopedConnection moreGamesHidden_;
};

}  // namespace game
