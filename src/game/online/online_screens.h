#pragma once

namespace game {

/// The level lists, the description, share and nickname screens.
class OnlineScreens {
 public:
  /// Registers their templates under their screen ids.
  static void RegisterTemplates();
};

}  // namespace game
