#pragma once

#include "game/foundation/vrel_panel_manager_base.h"

namespace game {

/// The manager of the level scene: it opens its first panel as the
/// framework does.
class VrelIngamePanelManager : public VrelPanelManagerBase {};

}  // namespace game
