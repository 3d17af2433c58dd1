#pragma once

namespace game {

class Profile;

/// Takes the player back to a new player's state in one step, or leaves
/// everything as it was: the stored settings must be able to reach the disk
/// before anything is touched, and a failure on the way puts the player's
/// state back.
class ProfileReset {
 public:
  enum class Scope {
    /// Every key of the player's state (the protected store and the player's
    /// plain settings); other settings, the own level files and the cloud
    /// copy stay.
    PlayerState,
    /// Every stored setting of the app as well; own level files and the
    /// cloud copy stay (the caller deletes the cloud copy).
    Everything,
  };

  /// Loads the new player's state into the profile and saves it; false, with
  /// a log line and nothing changed, when the settings cannot be saved.
  static bool Run(Profile& profile, Scope scope);
};

}  // namespace game
