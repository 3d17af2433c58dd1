// Analytics and the publisher's event methods, as the service event log
// shows what each sink received.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/player/protected_player_prefs.h"
#include "game/services/analytics_manager.h"
#include "game/services/service_http.h"
#include "game/services/trelm_analytics.h"
#include "game/services/trelm_util.h"
#include "service_fixture.h"

namespace {

using game::AnalyticsManager;
using game::ServiceHosts;
using game::TrelmUtil;
using service_testing::Events;
using service_testing::Unsent;
using testing::ElementsAre;

// "name" of each analytics line, "name {params}" when it has parameters.
std::vector<std::string> AnalyticsLines() {
  std::vector<std::string> out;
  for (const auto& e : Events("analytics")) {
    // The sink also holds lines that are not events, and those are left out.
    if (!e.contains("event")) continue;
    // The JSON library keeps object keys sorted, so the expected texts list parameters
    // alphabetically and not in the order they were passed.
    out.push_back(e["event"].get<std::string>() + (e.contains("parameters") ? " " + e["parameters"].dump() : ""));
  }
  return out;
}

// The BI records that were written down: "action/action_name".
std::vector<nlohmann::json> BiRecords() {
  std::vector<nlohmann::json> out;
  // Returns the whole request of each record, so that tests can also look into `action_result` and
  // `role_info`.
  for (auto& e : Unsent(ServiceHosts::kPublisherBi)) out.push_back(e["request"]);
  return out;
}

// A failed load is fatal in `SetUp`, so no test body runs on a profile that was not loaded.
struct AnalyticsTest : player_testing::PlayerFixture {
  void SetUp() override { ASSERT_TRUE(profile->Load()); }
};

TEST_F(AnalyticsTest, AOnceOnlyEventAskedForBeforeTheStartGoesOutAtTheStartOnce) {
  // A plain event before the start is not kept, unlike the once-only one: the exact list below has
  // no line for it.
  AnalyticsManager::LogEvent("lost", "a", 1);
  AnalyticsManager::LogEventOnce("first-launch", "day", 0);
  // The same event with another value. The first request wins, so the line sent later carries day
  // 0.
  AnalyticsManager::LogEventOnce("first-launch", "day", 1);
  EXPECT_TRUE(AnalyticsLines().empty());
  EXPECT_FALSE(game::ProtectedPlayerPrefs::HasKey("first-launch")) << "the flag waits with the event";
  StartServices(false);  // the hub starts analytics
  // Asks again after the start, then starts a second time; neither may add a line.
  AnalyticsManager::LogEventOnce("first-launch", "day", 2);
  AnalyticsManager::Initialize();
  // Exact match of the whole list: one line in spite of three requests and two starts.
  EXPECT_THAT(AnalyticsLines(), ElementsAre(R"(first-launch {"day":"0"})"));
  EXPECT_TRUE(game::ProtectedPlayerPrefs::GetBool("first-launch", false));
  EXPECT_TRUE(AnalyticsManager::DidILogThisEvent("first-launch"));

  game::ProtectedPlayerPrefs::DeleteAll();  // a fresh stored state sends it again
  AnalyticsManager::LogEventOnce("first-launch");
  EXPECT_THAT(AnalyticsLines(), ElementsAre(R"(first-launch {"day":"0"})", "first-launch"));
}

TEST_F(AnalyticsTest, ThePublisherChannelStripsHyphensAndGroupsItsCountedEvents) {
  StartServices(false);
  // `name` is what the game logs, `sentAs` the action name the publisher receives, and `eventName`
  // the name inside the record.
  struct Case {
    const char* name;
    const char* sentAs;
    const char* eventName;
  };
  // Hyphens vanish, while an underscore stays. The counted events get the prefix "group_" in the
  // action name only, so "useCoin" goes out as "group_useCoin" but is still "useCoin" inside the
  // record.
  const std::vector<Case> cases = {
      {"video-ad-watched", "videoadwatched", "videoadwatched"},
      {"useCoin", "group_useCoin", "useCoin"},
      {"onlineLevelFinished", "group_onlineLevelFinished", "onlineLevelFinished"},
      {"trelm_levelWin", "trelm_levelWin", "trelm_levelWin"},
  };
  for (const auto& c : cases) {
    AnalyticsManager::LogEvent(c.name, {{"level", 4}, {"won", true}});
    const auto record = BiRecords().back();
    EXPECT_EQ(record["action"], "gameplay");
    EXPECT_EQ(record["action_name"], c.sentAs);
    EXPECT_EQ(record["action_result"]["eventName"], c.eventName);
    EXPECT_EQ(record["action_result"]["eventId"], c.eventName);
    // Values arrive as text: 4 becomes "4", true becomes "True", and the flag itself is the string
    // "False".
    EXPECT_EQ(record["action_result"]["isTimed"], "False");
    EXPECT_EQ(record["action_result"]["level"], "4");
    EXPECT_EQ(record["action_result"]["won"], "True");
    // The count is kept under the name as sent, with the prefix, and not under the name the game
    // used.
    EXPECT_EQ(game::TrelmAnalytics::SentCount(c.sentAs), 1) << c.name;
    EXPECT_EQ(AnalyticsLines().back(), std::string(c.name) + R"( {"level":"4","won":"True"})") << "the analytics name stays";
  }
  // Compares the whole table, so without parameters exactly these four fields may be present, the
  // session id among them.
  AnalyticsManager::LogEvent("openOwnLevelPanel");
  EXPECT_EQ(BiRecords().back()["action_result"],
            nlohmann::json({{"eventName", "openOwnLevelPanel"}, {"eventId", "openOwnLevelPanel"}, {"isTimed", "False"},
                            {"session_id", TrelmUtil::Instance()->sessionId()}}));
}

TEST_F(AnalyticsTest, ATutorialStepGoesToEverySinkInOrder) {
  StartServices(false);
  // One call has to reach the stored preference, analytics, the progression log and the
  // publisher's records, which are checked in turn.
  TrelmUtil::Instance()->TEATutorialAction(5, "5_label");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("trelm_tutorial", -1), 5);
  EXPECT_EQ(AnalyticsLines().back(), R"(trelm_tutorial {"guide_id":"5","guide_name":"5_label","lev":"1"})");
  EXPECT_EQ(Events("progression").back()["design"], "TrelmTutorial:Step_5:Complete");
  const auto record = BiRecords().back();
  EXPECT_EQ(record["action"], "login");
  EXPECT_EQ(record["action_name"], "guide_end_5");
  // The step stays a number in this record, while the analytics line above carries it as the text
  // "5".
  EXPECT_EQ(record["action_result"]["guide_num"], 5);
  EXPECT_EQ(record["role_info"]["guide_status"], 5);
}

TEST_F(AnalyticsTest, TheNextLevelButtonReportsTheTutorialStepsOfTheFirstTenLevels) {
  StartServices(false);
  // Pairs of finished level and tutorial step. The steps are not evenly spaced, so level 3 leads
  // to step 10 but level 5 to step 12; levels 4 and 7 to 9 are not covered here.
  for (const auto& [level, step] : std::vector<std::pair<int, int>>{{1, 5}, {2, 6}, {3, 10}, {5, 12}, {6, 18}, {10, 22}}) {
    TrelmUtil::Instance()->LogEventTutorialActionNextLevel(level);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("trelm_tutorial", -1), step) << level;
    EXPECT_EQ(BiRecords().back()["action_name"], "guide_end_" + std::to_string(step));
  }
  // Level 11 is the first one past the range. The record count must stay the same and the last
  // analytics line must still be the one from level 10.
  const auto before = BiRecords().size();
  TrelmUtil::Instance()->LogEventTutorialActionNextLevel(11);
  EXPECT_EQ(BiRecords().size(), before);
  EXPECT_EQ(AnalyticsLines().back(),
            R"(trelm_tutorial {"guide_id":"22","guide_name":"22_点击下一关按钮_第10关","lev":"1"})");
}

TEST_F(AnalyticsTest, TheEventMethodsSendTheirTables) {
  StartServices(false);
  TrelmUtil* bridge = TrelmUtil::Instance();
  data().SetCoin(40);
  bridge->LogEventViewAds(game::TrelmAdPlacementType::ContainerPanelForToken, false, "token");
  bridge->LogEventUseCoin("revive", 39, true);
  bridge->LogEventUnlockCharacter("Mint", true);
  bridge->TrelmBlobContainerAction(2, "feed");
  bridge->TrelmLevelEditorAction("7", "save", false);
  bridge->LogEventGetStars("Hills", "3", 2);
  // A superset match, so other lines may be present and the order does not matter. Each expected
  // line also fixes how booleans and numbers are turned into text.
  EXPECT_THAT(AnalyticsLines(),
              testing::IsSupersetOf({R"(viewVideoAds {"for":"token","result":"False","type":"ContainerPanel"})",
                                     R"(useCoin {"result":"True","type":"revive","using":"39"})",
                                     R"(unlockCharacter {"name":"Mint","onTrial":"True"})",
                                     R"(trelm_blobContainerAction {"id":"2","name":"feed"})",
                                     R"(trelm_levelEditorAction {"id":"7","name":"save","validated":"False"})",
                                     R"(getStars {"level":"3","levelName":"Hills","stars":"2"})"}));
  EXPECT_EQ(TrelmUtil::GetPlacementName(game::TrelmAdPlacementType::ContainerPanelForToken), "ContainerPanel");
  // A number without a placement name gives an empty text.
  EXPECT_EQ(TrelmUtil::GetPlacementName(static_cast<game::TrelmAdPlacementType>(14)), "");

  // Only the second of these two calls has an amount above 0, so exactly one resource line is
  // expected.
  bridge->SendGAEvent_Resource(1, "Coin", 0, "Coin", "Coin");
  bridge->SendGAEvent_Resource(2, "Coin", 0.5f, "Coin", "Coin");
  EXPECT_EQ(Events("ga_resource").size(), 1u) << "nothing for an amount of 0";
  bridge->SendGAEvent_UnlockCharacter("Mint", true);
  bridge->SendGAEvent_UnlockCharacter("Mint", false);
  bridge->SendGAEvent_Share(true);
  std::vector<std::string> designs;
  // Lines in this sink without a design text are passed over.
  for (const auto& e : Events("progression")) {
    if (e.contains("design")) designs.push_back(e["design"]);
  }
  EXPECT_THAT(designs, testing::IsSupersetOf({"UnlockCharacter:Mint:True", "UnlockCharacter:Mint:False", "Share:DIY"}));
}

TEST_F(AnalyticsTest, TheTeaStreamAddsItsLevelToAFilledTableOnly) {
  StartServices(false);
  game::ValueTable filled{{"ectype_id", std::string("3")}};
  game::ValueTable empty;
  // The table is changed in place: the caller's filled table gains "lev", while an empty one comes
  // back empty and not with "lev" as its only entry.
  TrelmUtil::Instance()->TEALogEvent("gt_end_play", filled);
  TrelmUtil::Instance()->TEALogEvent("gt_end_play", empty);
  EXPECT_EQ(filled.Get<int>("lev"), 1);
  EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(AnalyticsTest, MilestonesAreSentOnceWhenReached) {
  StartServices(false);
  TrelmUtil* bridge = TrelmUtil::Instance();
  // Reads the log anew on each call, so it can be asked after every group of changes.
  auto sent = [] {
    std::vector<std::string> out;
    for (const auto& e : Events("attribution")) {
      if (e.contains("event")) out.push_back(e["event"]);
    }
    return out;
  };
  // Six changes: the fifth sends the milestone, and the sixth only raises the stored count, which
  // is why 6 is expected below.
  for (int i = 0; i < 6; ++i) bridge->ChangeAdjustSaveData(game::AdjustEventType::LevelDIY);
  EXPECT_THAT(sent(), ElementsAre("LevelDIY")) << "at the fifth only";
  // Two changes but a stored count of 1: this milestone is reached at the first, and the counter
  // then stays there.
  for (int i = 0; i < 2; ++i) bridge->ChangeAdjustSaveData(game::AdjustEventType::Tutorial);
  bridge->ChangeAdjustSaveData(game::AdjustEventType::ReviveWithAD);
  EXPECT_THAT(sent(), ElementsAre("LevelDIY", "Tutorial"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Adjust_LevelDIY", 0), 6);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Adjust_Tutorial", 0), 1);
  // This way of sending does not go through the counters. The same event, asked for through them
  // just before, sent nothing.
  bridge->SendAdjustNormalEvent(game::AdjustEventType::ReviveWithAD);
  EXPECT_EQ(sent().back(), "ReviveWithAD");
  EXPECT_FALSE(t.LogContains("rv0001")) << "tokens stay out of the log";
}

}  // namespace
