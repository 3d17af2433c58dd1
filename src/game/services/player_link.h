#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace game {

/// The player as the publisher sees it (its role info).
struct PlayerRole {
  std::string name;
  int level = 0;
  int gold = 0;
  int diamond = 0;
};

/// The player data's moments that the reminders are planned from, in game
/// clock ticks (see `PlayerLink::now`).
struct NotificationMoments {
  bool wantNotification = true;
  bool firstClose = true;
  /// The stored welcome time, or now + 20 hours when none is stored.
  std::int64_t welcomeNotiTime = 0;
  /// When the daily crate opens again and when the competition ends.
  std::int64_t nextOpening = 0;
  std::int64_t competitionTime = 0;
};

/// What a gift code can pay.
enum class GiftItem { Liquid, ReviveToken, DNA, Coin };

/// What the services read of and write to the player's state. The player
/// layer sits above the services, so it hands these to the service hub when
/// the hub is made (`Profile::ConnectServices`). Left empty, the device
/// counts as offline, the clock stands at 0, nothing is stored and nothing
/// is written; the helpers below answer those defaults.
struct PlayerLink {
  /// The connectivity check: sign-in asks nothing of the network while it says no.
  std::function<bool()> isOnline;
  /// The player data's switch that lets interstitials open (read on the hub's first frame).
  std::function<bool()> interstitialsShouldOpen;
  /// Restarts the count of won levels between two interstitials.
  std::function<void(int wonLevels)> setInterstitialLimit;

  /// The game clock: ticks of 100 ns since 0001-01-01 in the device's local time.
  std::function<std::int64_t()> now;
  /// Whole seconds since 1970-01-01 00:00 UTC of a game clock time.
  std::function<std::int64_t(std::int64_t ticks)> unixSeconds;

  /// The protected store, for the few flags the services keep there.
  std::function<bool(const std::string& key)> hasProtectedKey;
  std::function<int(const std::string& key, int byDefault)> protectedInt;
  std::function<void(const std::string& key, int value)> setProtectedInt;
  std::function<void(const std::string& key, bool value)> setProtectedBool;
  std::function<std::optional<std::int64_t>(const std::string& key)> protectedLong;

  /// The player's role; none without a profile.
  std::function<std::optional<PlayerRole>()> role;
  /// Applies the player's music and sound switches to the mixer again.
  std::function<void()> applySoundSettings;
  /// What the reminders are planned from; none without a profile.
  std::function<std::optional<NotificationMoments>()> notificationMoments;
  /// Writes the welcome notice's state back into the player data.
  std::function<void(bool firstClose, std::int64_t welcomeNotiTime)> setWelcomeState;

  /// Pays a gift into the player's stock (`liquidId` 1..5 for a liquid;
  /// a full liquid takes nothing), with its resource event; no save.
  std::function<void(GiftItem item, int liquidId, int count)> grantGift;
  /// Saves the player locally, without a cloud upload.
  std::function<void()> saveLocal;

  bool IsOnline() const { return isOnline && isOnline(); }
  std::int64_t Now() const { return now ? now() : 0; }
  bool HasProtectedKey(const std::string& key) const { return hasProtectedKey && hasProtectedKey(key); }
  int ProtectedInt(const std::string& key, int byDefault) const {
    return protectedInt ? protectedInt(key, byDefault) : byDefault;
  }
  void SetProtectedInt(const std::string& key, int value) const {
    if (setProtectedInt) setProtectedInt(key, value);
  }
};

}  // namespace game
