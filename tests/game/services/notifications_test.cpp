// The reminders planned when the app goes to the background.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/local_notifications.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/wall_clock.h"
#include "game/foundation/localization_manager.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/local_notification.h"
#include "service_fixture.h"

namespace {

using game::TimeManager;
using testing::ElementsAre;

// Sends the game to the background and back and compares the pending local notifications with the
// expected plan. The fixture puts a manual clock in place before the profile loads and the
// services start, so fire times can be compared as whole hours. A test sets the profile's times
// first, then calls Background(), because the plan is made from the values held at that moment.
// Planned() turns the result into short strings, and Return() is expected to empty it again.
constexpr std::int64_t kWallStart = 1'772'366'400'000;  // any fixed moment

struct NotificationsTest : player_testing::PlayerFixture {
  void SetUp() override {
    engine::PlatformSystem::Current().SetWallClock(std::make_shared<engine::ManualWallClock>(kWallStart));
    ASSERT_TRUE(profile->Load());
    StartServices(false);
  }
  static std::string Text(const char* key) { return game::LocalizationManager::Instance()->GetString(key); }
  // "text in Nh", in the order they were scheduled.
  static std::vector<std::string> Planned() {
    auto pending = engine::LocalNotifications::Current().Pending();
    // Ordered by id, not by fire time: in the first test the welcome at 20h stands before the
    // reminder at 8h.
    std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    std::vector<std::string> out;
    for (const auto& n : pending) {
      EXPECT_EQ(n.title, game::LocalNotification::TITLE);
      EXPECT_EQ(n.smallIcon, 6);
      // Hours count from kWallStart, not from the moment of planning, so a reminder planned 8
      // hours ahead after one hour has passed reads 9h. Rounding hides differences below half an
      // hour.
      const double hours = static_cast<double>(n.fireTimeUnixMs - kWallStart) / 3'600'000.0;
      out.push_back(n.text + " in " + std::to_string(static_cast<int>(std::lround(hours))) + "h");
    }
    return out;
  }
  void Background() { t.engine().SetPaused(true); }
  void Return() { t.engine().SetPaused(false); }
};

TEST_F(NotificationsTest, AFreshInstallPlansTheWelcomeBeforeTheReminderAndWhatLiesAhead) {
  data().competitionTime = TimeManager::Now() + 12 * TimeManager::TicksPerHour;
  data().nextOpening = TimeManager::Now() + 3 * TimeManager::TicksPerHour;
  Background();
  EXPECT_THAT(Planned(), ElementsAre(Text("ID_NOTIFICATIONS_WELCOME") + " in 20h",
                                     Text("ID_NOTIFICATIONS_REMINDER") + " in 8h",
                                     Text("ID_NOTIFICATIONS_ONLINE_LEVELS") + " in 12h",
                                     Text("ID_NOTIFICATIONS_DAILY_REWARD") + " in 3h"));
  EXPECT_TRUE(data().firstClose);
  EXPECT_EQ(data().welcomeNotiTime, TimeManager::Now() + 20 * TimeManager::TicksPerHour);
}

TEST_F(NotificationsTest, AReturnCancelsThePlanAndTheNextBackgroundPlansFromItsNow) {
  // One tick in the past is enough to leave the competition out of the plan.
  data().competitionTime = TimeManager::Now() - 1;  // over
  data().nextOpening = 0;                           // openable
  Background();
  EXPECT_EQ(Planned().size(), 2u) << "welcome and reminder only";
  Return();
  EXPECT_TRUE(Planned().empty());
  t.Step(1, 3600.0);
  // The wall clock is moved separately from the engine's stepped time. One hour later the welcome
  // reads 1 + 20 = 21h, so its 20 hours are counted anew while it has not yet been due.
  static_cast<engine::ManualWallClock&>(engine::PlatformSystem::Current().wallClock()).Advance(3600);
  Background();
  EXPECT_THAT(Planned(), ElementsAre(Text("ID_NOTIFICATIONS_WELCOME") + " in 21h",
                                     Text("ID_NOTIFICATIONS_REMINDER") + " in 9h"));
}

TEST_F(NotificationsTest, OnceTheWelcomeTimeHasPassedOnlyTheReminderIsPlanned) {
  game::ProtectedPlayerPrefs::SetLong("welcomeNotiTime", TimeManager::Now() - 1);
  data().competitionTime = 0;
  Background();
  EXPECT_THAT(Planned(), ElementsAre(Text("ID_NOTIFICATIONS_REMINDER") + " in 8h"));
  EXPECT_FALSE(data().firstClose);
  Return();
  // A welcome time in the future does not bring the welcome back once firstClose is false.
  game::ProtectedPlayerPrefs::SetLong("welcomeNotiTime", TimeManager::Now() + TimeManager::TicksPerHour);
  Background();
  EXPECT_THAT(Planned(), ElementsAre(Text("ID_NOTIFICATIONS_REMINDER") + " in 8h")) << "the welcome is had once";
}

TEST_F(NotificationsTest, NothingIsPlannedWhileThePlayerWantsNoNotifications) {
  data().wantNotification = false;
  data().nextOpening = TimeManager::Now() + TimeManager::TicksPerHour;
  Background();
  EXPECT_TRUE(Planned().empty());
  EXPECT_TRUE(data().firstClose) << "and the welcome waits for a plan";
}

TEST_F(NotificationsTest, ASecondSchedulerGivesWayAndTheRequestersStayWithTheFirst) {
  game::LocalNotification* first = game::LocalNotification::Instance();
  engine::GameObject::Create("Another")->AddComponent<game::LocalNotification>();
  t.Step();
  EXPECT_EQ(game::LocalNotification::Instance(), first);
  EXPECT_EQ(t.Find("Another"), nullptr);
  data().competitionTime = 0;
  Background();
  // Two, not four or none: the requests reach the surviving scheduler and are planned once.
  EXPECT_EQ(Planned().size(), 2u);
}

}  // namespace
