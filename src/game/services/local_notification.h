#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/singleton_behaviour.h"

namespace game {

/// One reminder to schedule: when (game clock ticks), its title and message.
struct NotificationRequestData {
  std::int64_t activationTime = 0;
  std::string title;
  std::string subtitle;
};

/// Something that wants reminders while the app is in the background.
class NotificationRequester {
 public:
  virtual ~NotificationRequester();
  /// Fills `requests`; false when it has none.
  virtual bool OnNotificationRequest(std::vector<NotificationRequestData>& requests) = 0;

 protected:
  /// Registers with the scheduler (made when there is none).
  NotificationRequester();
};

/// The local notification scheduler. When the app goes to the background it
/// asks its requesters, in the order they registered, and schedules what
/// they hand out on the platform's scheduler (`engine::LocalNotifications`,
/// "notifications.json" on the desktop); when the app returns it cancels
/// them all. Nothing is planned while the player has notifications
/// switched off ("wantNotification"). The first scheduler survives scene
/// loads; a later one destroys its object. Main thread.
class LocalNotification : public engine::SingletonBehaviour<LocalNotification, engine::SingletonRules{
    .persistent = true, .search = engine::SingletonSearch::None}> {
 public:
  static constexpr const char* TITLE = "Zandorix! Vrel";
  static constexpr int kSmallIcon = 6;

  /// The scheduler; made on an object "LocalNotification" when there is none.
  static LocalNotification* Instance();
  /// The scheduler; null when there is none.
  static LocalNotification* Find() { return FindInstance(); }

  void Register(NotificationRequester* requester);
  void Unregister(NotificationRequester* requester);
  /// Asks every requester and schedules their requests, after cancelling
  /// what an earlier plan left.
  void Plan();

 protected:
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  std::vector<NotificationRequester*> notificationRequesters;
};

/// A reminder to come back 8 hours after leaving, and once, on the first
/// close, a welcome notice 20 hours after it.
class ReminderNotification final : public NotificationRequester {
 public:
  bool OnNotificationRequest(std::vector<NotificationRequestData>& requests) override;

  bool timeOut = false;
  std::int64_t reminderTime = 0;
};

/// When the daily reward crate opens again.
class DailyRewardNotification final : public NotificationRequester {
 public:
  bool OnNotificationRequest(std::vector<NotificationRequestData>& requests) override;
};

/// When the online competition ends.
class OnlineNotification final : public NotificationRequester {
 public:
  bool OnNotificationRequest(std::vector<NotificationRequestData>& requests) override;
};

}  // namespace game
