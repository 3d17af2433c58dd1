/*
 * Covers the menu controller's word filter, the launch events it logs and the developer screens.
 * The filter is tried with invented lists first, then with the shipped one after a real menu load.
 * The launch log is read back as text after repeated loads of the main menu, the last with the
 * clock moved on. For the developer screens, NDEBUG decides which checks are compiled.
 */
#include "game/menus/main_menu_controller.h"
#include "game/online/online_screen_parts.h"

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "game/menus/developer_screens.h"
#include "game/player/time_manager.h"
#include "game/services/analytics_manager.h"
#include "menu_fixture.h"

namespace {

using game::MainMenuController;

TEST(MainMenuControllerTest, TheWordListSplitsAtTheIdeographicCommaOnly) {
  struct Case {
    const char* list;
    std::vector<std::string> words;
  };
  // Line breaks at the end of the list go, one inside a word stays. Two commas in a row keep an
  // empty word between them, and an empty list gives one empty word. The third literal is cut
  // before "b" because the hex escape would otherwise take that letter as another digit.
  const Case cases[] = {
      {"", {""}},
      {"bad\xE3\x80\x81worse\n\n", {"bad", "worse"}},
      {"a\xE3\x80\x81\xE3\x80\x81" "b", {"a", "", "b"}},
      {"one\ntwo", {"one\ntwo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(MainMenuController::SplitWords(c.list), c.words);
  }
}

TEST(MainMenuControllerTest, ATextWithASensitiveWordAnywhereInItIsRefused) {
  testing_support::TestEngine t;
  auto* controller = engine::GameObject::Create("Controller")->AddComponent<MainMenuController>();
  struct Case {
    std::vector<std::string> words;
    const char* text;
    bool valid;
  };
  // A word is found inside longer ones and by exact case, so "bad" refuses "a badge" but not
  // "Bad". Carriage returns in a word are ignored: "ba\rd" matches "bad", and "\r\r" counts as
  // empty, which refuses nothing. A line break remains part of the word.
  const Case cases[] = {
      {{}, "", true},
      {{"", ""}, "anything", true},
      {{"bad"}, "a badge", false},
      {{"bad"}, "Bad", true},
      {{"\r\r"}, "text", true},
      {{"ba\rd"}, "bad", false},
      {{"one\ntwo"}, "one", true},
      {{"one\ntwo"}, "one\ntwo!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    controller->sensitiveWords = c.words;
    EXPECT_EQ(controller->CheckStringValid(c.text), c.valid);
  }
}

TEST(MainMenuControllerTest, TheFirstMenuLoadLogsTheFirstLaunchAndLaterLoadsTheDaySince) {
  menu_testing::MenuScene menu;
  game::AnalyticsManager::Initialize();
  // The player's state loads with the first menu, as in a fresh app run.
  menu.profile->firstLoad = true;
  menu.Start();
  EXPECT_TRUE(game::ProtectedPlayerPrefs::HasKey(MainMenuController::kFirstLaunchKey))
      << "kept through the first load of the stored state";
  std::string log = menu.ServiceLog();
  EXPECT_NE(log.find("first-launch"), std::string::npos);
  EXPECT_EQ(log.find("launch-on-day-X"), std::string::npos);
  menu.t.LoadScene("mainMenu");
  menu.Settle();
  log = menu.ServiceLog();
  EXPECT_NE(log.find("launch-on-day-X"), std::string::npos);
  EXPECT_NE(log.find("\"day\":\"0\""), std::string::npos) << log;
  // Three days and a bit later.
  game::TimeManager::SetDeviceClock([] { return player_testing::kDeviceStart + 75 * game::TimeManager::TicksPerHour; });
  // Runs after the clock is replaced, so that the time is taken from the new one. The 75 hours are
  // 3 days and 3 hours, logged as the whole days, "3".
  game::TimeManager::Initialize();
  menu.t.LoadScene("mainMenu");
  menu.Settle();
  EXPECT_NE(menu.ServiceLog().find("\"day\":\"3\""), std::string::npos);
  // The first and the last position agree, so the event stands in the log a single time.
  EXPECT_EQ(menu.ServiceLog().find("first-launch"), menu.ServiceLog().rfind("first-launch")) << "once";
}

TEST(MainMenuControllerTest, TheStoredFirstLaunchKeepsTheClocksTicksAndTheLocalKind) {
  const std::int64_t ticks = player_testing::kDeviceStart;
  const std::int64_t packed = MainMenuController::PackLocalTime(ticks);
  // The top two bits hold the kind, 2 for local, which makes the packed value negative; the
  // unsigned cast keeps the shift from filling in sign bits.
  EXPECT_EQ(static_cast<std::uint64_t>(packed) >> 62, 2u);
  EXPECT_EQ(MainMenuController::UnpackTicks(packed), ticks);
}

TEST(MainMenuControllerTest, TheShippedWordListIsRead) {
  menu_testing::MenuScene menu;
  menu.Start();
  MainMenuController* controller = MainMenuController::Instance();
  ASSERT_NE(controller, nullptr);
  EXPECT_GT(controller->sensitiveWords.size(), 3u);
  EXPECT_TRUE(controller->CheckStringValid("Jelly Jumper"));
}

// The online screens find the word check in the scene through its interface.
TEST(MainMenuControllerTest, TheTypedNameScreensCheckAgainstTheShippedList) {
  menu_testing::MenuScene menu;
  menu.Start();
  EXPECT_TRUE(game::OnlineScreenParts::CheckStringValid("Jelly Jumper"));
  EXPECT_FALSE(game::OnlineScreenParts::CheckStringValid("my shit level"));
}

TEST(DeveloperScreensTest, TheyExistOnlyInDebugBuilds) {
  testing_support::TestEngine t;
  game::RegisterGameContent();
#ifdef NDEBUG
  EXPECT_FALSE(engine::Resources::HasTemplate("Developer Panel"));
#else
  EXPECT_TRUE(engine::Resources::HasTemplate(game::DeveloperPanel::kId));
#endif
}

#ifndef NDEBUG
TEST(DeveloperScreensTest, TheResetEmptiesTheProtectedStoreAndGoesBackToTheFirstScene) {
  menu_testing::MenuScene menu;
  menu.Start();
  game::ProtectedPlayerPrefs::SetInt("coin", 500);
  menu.Open(game::DeveloperPanel::kId);
  ASSERT_NE(menu.ButtonNamed("Button"), nullptr);
  menu.t.Find("Window")->GetComponent<game::MenuLevelSelector>()->ResetAllProgress();
  EXPECT_FALSE(game::ProtectedPlayerPrefs::HasKey("coin"));
  // The key is gone as soon as the reset returns, but the scene is looked at only after these
  // frames.
  menu.t.Step(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "splash");
}
#endif

}  // namespace
