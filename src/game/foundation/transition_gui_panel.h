#pragma once

#include "game/foundation/vrel_gui_panel.h"

namespace game {

/// A panel that, when it closes, asks the next game panel to open with the
/// camera transition (through a "GUIPanelMessage"). It never takes that
/// message itself.
class TransitionGuiPanel : public VrelGuiPanel {
 public:
  void OnOpened(const GuiMessages& messages) override;
  void OnWillClosed(const std::string& screenId) override;
};

}  // namespace game
