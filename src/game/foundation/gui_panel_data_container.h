#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace game {

class GuiPanel;

/// Sits on the root of every screen template and names the screen's
/// behaviour. A template whose root lacks the right container is not a
/// screen of that kind.
class GuiPanelDataContainer : public engine::Behaviour {
 public:
  engine::Handle<GuiPanel> panel;

 protected:
  GuiPanelDataContainer() = default;
};

/// Marks a panel template.
class GuiPanelData final : public GuiPanelDataContainer {};

}  // namespace game
