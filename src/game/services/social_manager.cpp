#include "game/services/social_manager.h"

#include "engine/core/log.h"
#include "game/player/time_manager.h"

namespace game {

void SocialManager::Login() {
  if (!TimeManager::IsInternetReachable()) return;
  const bool wasLoggedIn = loggedIn_;
  loggedIn_ = true;
  if (!wasLoggedIn) {
    engine::Log::Info("====>>Social: signed in (local player)");
    OnLoggedIn.Raise();
  }
}

void SocialManager::Logout() { loggedIn_ = false; }

}  // namespace game
