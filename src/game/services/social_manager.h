#pragma once

#include <functional>
#include <utility>

#include "engine/core/event.h"

namespace game {

/// The social sign-in. This desktop stand-in signs the player in locally
/// whenever a sign-in is asked for while the device is online; offline a
/// sign-in does nothing.
class SocialManager {
 public:
  /// `isOnline`: the connectivity check; without one the device counts as offline.
  explicit SocialManager(std::function<bool()> isOnline = {}) : isOnline_(std::move(isOnline)) {}

  bool IsLoggedIn() const { return loggedIn_; }
  /// Starts a sign-in (silent on focus changes). Raises `OnLoggedIn` at once
  /// when it succeeds.
  void Login();
  void Logout();

  /// Raised at once, inside the `Login` that signed the player in.
  engine::Sink<> OnLoggedIn() { return engine::Sink(onLoggedIn_); }

 private:
  std::function<bool()> isOnline_;
  bool loggedIn_ = false;
  engine::Event<> onLoggedIn_;
};

}  // namespace game
