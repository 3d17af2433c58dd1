#include "game/services/social_manager.h"

#include "engine/core/log.h"

namespace game {

void SocialManager::Login() {
  if (!isOnline_ || !isOnline_()) return;
  const bool wasLoggedIn = loggedIn_;
  loggedIn_ = true;
  if (!wasLoggedIn) {
    engine::Log::Info("====>>Social: signed in (local player)");
    onLoggedIn_.Raise();
  }
}

void SocialManager::Logout() { loggedIn_ = false; }

}  // namespace game
