#pragma once

#include "engine/core/event.h"

namespace game {

/// The social sign-in. This desktop stand-in signs the player in locally
/// whenever a sign-in is asked for while the device is online; offline a
/// sign-in does nothing.
class SocialManager {
 public:
  bool IsLoggedIn() const { return loggedIn_; }
  /// Starts a sign-in (silent on focus changes). Raises `OnLoggedIn` at once
  /// when it succeeds.
  void Login();
  void Logout();

  engine::Event<> OnLoggedIn;

 private:
  bool loggedIn_ = false;
};

}  // namespace game
