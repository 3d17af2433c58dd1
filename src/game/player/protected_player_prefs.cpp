/*
 * Builds the shared store on first use, so no start-up order matters.
 */
#include "game/player/protected_player_prefs.h"

namespace game {

ProtectedStore& ProtectedPlayerPrefs::Store() {
  static ProtectedStore store;
  return store;
}

}  // namespace game
