/*
 * Plans the phone's notifications when the game is paused and cancels them when it resumes.
 * Requesters register themselves on construction; Plan asks each for its notices and hands those
 * still ahead to the platform. The moments come from the player link in ticks, and nothing is
 * planned when the link has none or the player doesn't want notifications.
 */
#include "game/services/local_notification.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/local_notifications.h"
#include "game/foundation/localization_manager.h"
#include "game/services/plugin_manager.h"

namespace game {
namespace {

// A tick is 100 nanoseconds.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerHour = 3600 * kTicksPerSecond;

// Without a localization manager the key itself is shown.
std::string Text(const char* key) {
  LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetString(key) : key;
}

}  // namespace

NotificationRequester::NotificationRequester() {
  if (LocalNotification* scheduler = LocalNotification::Instance()) scheduler->Register(this);
}

// Uses Find because Instance would create a scheduler when there is none, just to unregister from
// it.
NotificationRequester::~NotificationRequester() {
  if (LocalNotification* scheduler = LocalNotification::Find()) scheduler->Unregister(this);
}

LocalNotification* LocalNotification::Instance() {
  return FindInstanceOr([] {
    engine::GameObject* object = engine::GameObject::Create("LocalNotification");
    object->AddComponent<LocalNotification>();
    return object;
  });
}

void LocalNotification::Register(NotificationRequester* requester) { notificationRequesters.push_back(requester); }

void LocalNotification::Unregister(NotificationRequester* requester) {
  std::erase(notificationRequesters, requester);
}

void LocalNotification::OnApplicationPause(bool paused) {
  if (!paused) {
    engine::LocalNotifications::Current().CancelAll();
    return;
  }
  engine::Log::Info("LocalNotification: Pause");
  Plan();
}

void LocalNotification::OnApplicationQuit() { engine::Log::Info("LocalNotification: Quit"); }

void LocalNotification::Plan() {
  engine::LocalNotifications& platform = engine::LocalNotifications::Current();
  // Clearing first means a second plan replaces the earlier one and doesn't double its notices.
  platform.CancelAll();
  const PlayerLink& player = PluginManager::player();
  const auto moments = player.notificationMoments ? player.notificationMoments() : std::nullopt;
  if (!moments || !moments->wantNotification) return;
  const std::int64_t now = player.Now();
  // A requester may go away while another plans; the copy keeps the walk safe.
  const auto requesters = notificationRequesters;
  for (NotificationRequester* requester : requesters) {
    std::vector<NotificationRequestData> requests;
    if (!requester->OnNotificationRequest(requests)) continue;
    for (const auto& request : requests) {
      // Eight hours ahead is 288,000,000,000 ticks, or 28,800 seconds. The conversion to double
      // keeps fractions of a second.
      const double delay = static_cast<double>(request.activationTime - now) / kTicksPerSecond;
      // A moment that is now or past is dropped.
      if (delay <= 0) continue;
      platform.ScheduleIn(delay, request.title, request.subtitle, kSmallIcon, {1.0f, 0.3f, 0.15f, 1.0f});
    }
  }
}

// Each pause during the first-close phase moves the welcome to 20 hours ahead. Paused at hour 100,
// it is set for 120 and the reminder for 108; paused again at 110, it moves to 130. A pause at or
// after the stored moment ends the phase, and just the reminder is asked for.
bool ReminderNotification::OnNotificationRequest(std::vector<NotificationRequestData>& requests) {
  const PlayerLink& player = PluginManager::player();
  const auto moments = player.notificationMoments ? player.notificationMoments() : std::nullopt;
  if (!moments) return false;
  const std::int64_t now = player.Now();
  std::int64_t welcome = moments->welcomeNotiTime;
  // Compared with the stored moment, so this must come before welcome is overwritten.
  timeOut = moments->firstClose && welcome - now <= 0;
  const bool firstClose = moments->firstClose && !timeOut;
  if (firstClose) {
    welcome = now + 20 * kTicksPerHour;
    requests.push_back({welcome, LocalNotification::TITLE, Text("ID_NOTIFICATIONS_WELCOME")});
  }
  reminderTime = now + 8 * kTicksPerHour;
  requests.push_back({reminderTime, LocalNotification::TITLE, Text("ID_NOTIFICATIONS_REMINDER")});
  // Stores the result for the next pause; once firstClose is stored as false, no further welcome
  // is requested while it stays so.
  if (player.setWelcomeState) player.setWelcomeState(firstClose, welcome);
  return true;
}

namespace {

// Adds nothing and returns false unless the moment is still ahead, so Plan skips that requester.
bool OneNoticeAt(std::int64_t moment, const char* textKey, std::vector<NotificationRequestData>& requests) {
  if (moment - PluginManager::player().Now() <= 0) return false;
  requests.push_back({moment, LocalNotification::TITLE, Text(textKey)});
  return true;
}

}  // namespace

bool DailyRewardNotification::OnNotificationRequest(std::vector<NotificationRequestData>& requests) {
  const PlayerLink& player = PluginManager::player();
  const auto moments = player.notificationMoments ? player.notificationMoments() : std::nullopt;
  // The test of moments comes first, since it may be empty when the link supplies none.
  return moments && OneNoticeAt(moments->nextOpening, "ID_NOTIFICATIONS_DAILY_REWARD", requests);
}

bool OnlineNotification::OnNotificationRequest(std::vector<NotificationRequestData>& requests) {
  const PlayerLink& player = PluginManager::player();
  const auto moments = player.notificationMoments ? player.notificationMoments() : std::nullopt;
  return moments && OneNoticeAt(moments->competitionTime, "ID_NOTIFICATIONS_ONLINE_LEVELS", requests);
}

}  // namespace game
