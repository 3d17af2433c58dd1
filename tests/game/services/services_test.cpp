// The hub, the ad layer and the cloud save, on their local stand-ins.

#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/platform/device_info.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "game/services/analytics_manager.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/services/local_cloud_save.h"
#include "game/services/local_video_ad_adapter.h"
#include "game/services/trelm_util.h"
#include "service_fixture.h"

using game::LocalVideoAdAdapter;
using game::PluginManager;
using service_testing::Events;
using testing::ElementsAre;

namespace {

using Outcome = LocalVideoAdAdapter::Outcome;

// Runs the plugin hub with its ads, consent and cloud save on local adapters, moving time by hand.
// SetUp loads the profile, builds the canvas that the ad blocker opens on and starts the services.
// RequestVideo notes what the caller hears in calls, while AdEvents and Attribution read back what
// the services wrote to the event log. Most answers come on a later frame, so tests step the
// engine between a request and its checks. The hub tests further down use barer set-ups, so that
// they can look at the state before the hub starts.
struct ServicesTest : player_testing::PlayerFixture {
  std::vector<std::string> calls;
  game::VrelPanelManagerBase* screens = nullptr;

  void SetUp() override {
    ASSERT_TRUE(profile->Load());
    game::VrelPanelManagerBase::RegisterTemplates();
    engine::ui::Canvas* canvas = engine::ui::DefaultControls::CreateCanvas("MainCanvas");
    auto* popups = engine::ui::RectTransform::Create("Popups", &canvas->rectTransform());
    // The blocker is a popup of this manager, so the manager and its roots are in place before a
    // video can be asked for.
    screens = engine::GameObject::Create("GuiManager")->AddComponent<game::VrelPanelManagerBase>();
    screens->panelRoot = engine::ui::RectTransform::Create("Panels", &canvas->rectTransform());
    screens->popupRoot = popups;
    StartServices(true);
    // Short enough for the three seconds a test steps to cover the whole video and the wait for a
    // late reward.
    PluginManager::localVideos()->videoSeconds = 0.5;
  }
  bool BlockerOpen() const {
    const auto& open = screens->openedPopups();
    return std::find(open.begin(), open.end(), game::VrelPanelManagerBase::kBlockerPopup) != open.end();
  }
  // Adds one entry to calls for each answer: reward:true or reward:false. A video that fails to
  // show adds nothing, so an empty list means the caller was never called.
  void RequestVideo() {
    PluginManager::ads()->ShowVideoAd(game::TrelmAdPlacementType::BuyEnergy, game::eAdNetwork::Mediation,
                                      [this](bool rewarded) {
                                        calls.push_back(std::string("reward:") + (rewarded ? "true" : "false"));
                                      });
  }
  // Keeps the log's order and gives each ad line as kind and placement, as in Show:插屏. Progression
  // lines without an ad field are passed over.
  static std::vector<std::string> AdEvents() {
    std::vector<std::string> out;
    for (const auto& e : Events("progression")) {
      if (e.contains("ad")) out.push_back(e["ad"].get<std::string>() + ":" + e["placement"].get<std::string>());
    }
    return out;
  }
  // Only lines with an event field count, as the attribution sink may hold others.
  static std::vector<std::string> Attribution() {
    std::vector<std::string> out;
    for (const auto& e : Events("attribution")) {
      if (e.contains("event")) out.push_back(e["event"]);
    }
    return out;
  }
};

// Each outcome: what the caller hears after the close, and what the close
// gives back (the time scale found before the video, the mixer, the blocker).
TEST_F(ServicesTest, AVideoAnswersOnceAfterItsCloseAndGivesBackWhatItFound) {
  struct Case {
    Outcome outcome;
    float timeScaleBefore;
    std::vector<std::string> calls;
    std::vector<std::string> adEvents;
    std::vector<std::string> attribution;
  };
  // The scales 1, 0 and 0.5 tell a close that gives back what it found from one that just sets 1.
  const std::vector<Case> cases = {
      {Outcome::Finish, 1, {"reward:true"}, {"Request:黑豆充能", "RewardReceived:黑豆充能"},
       {"MediationVideosWatched"}},
      {Outcome::LateReward, 0, {"reward:true"}, {"Request:黑豆充能", "RewardReceived:黑豆充能"},
       {"MediationVideosWatched"}},
      {Outcome::Skip, 0.5f, {"reward:false"}, {"Request:黑豆充能"}, {}},
      {Outcome::ShowFails, 1, {}, {"Request:黑豆充能"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    calls.clear();
    // The log grows over the whole test and the helpers read all of it, so each case starts
    // without one.
    std::filesystem::remove(engine::Application::persistentDataPath() / game::ServiceEventLog::kFileName);
    PluginManager::localVideos()->SetOutcome(c.outcome);
    engine::Time::SetTimeScale(c.timeScaleBefore);
    // Differs from the 5 expected after the request, so the restart can be seen.
    data().interstitialLimit = 1;
    RequestVideo();
    EXPECT_EQ(data().interstitialLimit, 5) << "an accepted request restarts the countdown";
    EXPECT_TRUE(PluginManager::videoShow());
    // Three frames fall within the half-second video, so this is the state while it plays.
    t.Step(3);
    if (c.outcome != Outcome::ShowFails) EXPECT_TRUE(BlockerOpen());
    // A playing video holds the game at scale 0; after a failed show the old scale is already in
    // force.
    EXPECT_EQ(engine::Time::timeScale(), c.outcome == Outcome::ShowFails ? c.timeScaleBefore : 0.0f);
    t.StepSeconds(3.0);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(engine::Time::timeScale(), c.timeScaleBefore) << "the close gives back the time scale it found";
    EXPECT_FALSE(PluginManager::videoShow());
    EXPECT_FALSE(BlockerOpen());
    EXPECT_EQ(AdEvents(), c.adEvents);
    EXPECT_EQ(Attribution(), c.attribution);
  }
  // The count runs over the whole loop, as the stored value is not cleared between cases: Finish
  // and LateReward add one each, Skip and ShowFails none.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Adjust_WatchADMoreThan10Times", 0), 2) << "the two rewarded closes";
  engine::Time::SetTimeScale(1);
}

TEST_F(ServicesTest, ARewardTooLateForTheAnswerIsNotGrantedTwice) {
  auto* videos = PluginManager::localVideos();
  videos->SetOutcome(Outcome::LateReward);
  // One second past the longest wait: the caller is told false first, and the reward that follows
  // may reach the attribution log but not the caller.
  videos->lateRewardSeconds = LocalVideoAdAdapter::kLateRewardWaitSeconds + 1;
  RequestVideo();
  t.StepSeconds(5.0);
  EXPECT_THAT(calls, ElementsAre("reward:false"));
  EXPECT_THAT(Attribution(), ElementsAre("MediationVideosWatched")) << "the late reward is still reported";
}

TEST_F(ServicesTest, AVideoThatIsNeverReadyNeverCallsBack) {
  PluginManager::localVideos()->SetOutcome(Outcome::NeverReady);
  data().interstitialLimit = 2;
  RequestVideo();
  t.StepSeconds(3.0);
  EXPECT_TRUE(calls.empty());
  // The request was not accepted, so the countdown keeps its 2 instead of going back to 5.
  EXPECT_EQ(data().interstitialLimit, 2);
  EXPECT_FALSE(PluginManager::videoShow());
  EXPECT_FALSE(PluginManager::ads()->IsVideoAdAvailable(game::eAdNetwork::Test));
  EXPECT_FALSE(PluginManager::ads()->IsFullscreenAdAvailable(game::eAdNetwork::Test));
}

TEST_F(ServicesTest, InterstitialsKeepThemselvesLoaded) {
  game::AdManager& ads = *PluginManager::ads();
  EXPECT_TRUE(ads.IsFullscreenAdAvailable(game::eAdNetwork::Mediation)) << "asked for at set-up, loaded a frame later";
  EXPECT_TRUE(ads.ShowFullscreenAd());
  // Showing uses up the loaded ad, and the next one is not there until a frame has passed.
  EXPECT_FALSE(ads.IsFullscreenAdAvailable(game::eAdNetwork::Mediation));
  // The return value does not say that an ad appeared. This call also logs a Show line, which is
  // why AdEvents has two below while the ads sink has one interstitial.
  EXPECT_TRUE(ads.ShowFullscreenAd()) << "asked for without one loaded: nothing shows";
  t.Step();
  EXPECT_TRUE(ads.IsFullscreenAdAvailable(game::eAdNetwork::Mediation));
  EXPECT_EQ(Events("ads").size(), 2u) << "the consent line and one interstitial";
  EXPECT_EQ(Events("ads").back()["interstitial"], "shown");
  EXPECT_THAT(AdEvents(), ElementsAre("Show:插屏", "Show:插屏"));
}

TEST_F(ServicesTest, TheAdvertisingIdWaitsForConsent) {
  auto* videos = PluginManager::localVideos();
  EXPECT_FALSE(videos->personalised()) << "no stored answer";
  EXPECT_EQ(videos->uniqueuserid(), "");
  PluginManager::ads()->SetConsent(true);
  EXPECT_EQ(videos->uniqueuserid().size(), 32u);
  // The id is not the device's own identifier, which must not be handed over as it is.
  EXPECT_NE(videos->uniqueuserid(), engine::DeviceInfo::deviceUniqueIdentifier());
  // Taking the consent back has to clear the id again, not just stop a new one from being made.
  PluginManager::ads()->SetConsent(false);
  EXPECT_EQ(videos->uniqueuserid(), "");
}

TEST(HubConsentTest, TheStoredConsentReachesTheAdsAtTheHubsStart) {
  // The stored answer is a number, and of these three only 1 means yes; reading it as a plain
  // truth value would wrongly let 2 through.
  for (const auto& [stored, personalised] : std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {2, false}}) {
    player_testing::PlayerSession s;
    // Stored before the services start, because the hub passes it on to the ads at its start.
    engine::PlayerPrefs::SetInt("GDPR_ads_enable", stored);
    s.StartServices(false);
    EXPECT_EQ(PluginManager::localVideos()->personalised(), personalised) << stored;
  }
}

TEST_F(ServicesTest, EachCloudRequestHearsItsOwnOutcomeOnce) {
  game::CloudSave& cloud = *PluginManager::cloudSave();
  std::vector<std::string> states;
  // Declared after states, so the connection is dropped before the list its handler writes to.
  engine::ScopedConnection c = cloud.onChangedState().Add([&](game::CloudSaveState s) {
    states.push_back(std::to_string(static_cast<int>(s)));
  });
  // The tag travels with the callback, so calls shows which request each answer belongs to even
  // when two share an id.
  auto save = [&](const std::string& id, const std::string& tag) {
    game::CloudSaveData record;
    record.data = {1, 2, 3};
    record.description = "Player Profile";
    cloud.Save(id, record, [this, tag](const game::CloudSave::SaveResult& r) {
      calls.push_back(tag + ":" + (r.success ? "ok" : r.error));
    });
  };
  save("QOV_VREL_ProfileData", "first");
  // Same id and same frame as the save before: neither may replace the other, and both callbacks
  // must run.
  save("QOV_VREL_ProfileData", "second");
  save("Other", "other");
  EXPECT_TRUE(calls.empty()) << "answers come on a later frame";
  t.Step();
  // The folder turns into a file: the next save fails, and only it hears so.
  const auto folder = engine::Application::persistentDataPath() / "cloud";
  // The folder is set aside rather than deleted, because the loads below need the snapshots
  // already in it.
  std::filesystem::rename(folder, folder.string() + ".kept");
  std::ofstream(folder) << "x";
  save("QOV_VREL_ProfileData", "failing");
  t.Step(3);
  std::filesystem::remove(folder);
  std::filesystem::rename(folder.string() + ".kept", folder);
  EXPECT_THAT(calls, ElementsAre("first:ok", "second:ok", "other:ok", "failing:Could not write the snapshot"));
  // Each save raises 1 when it is asked for; its end raises 2 on success or 0 on failure. The
  // first three are asked for together, giving 1 1 1 and then 2 2 2, and the failing one adds 1 0.
  EXPECT_THAT(states, ElementsAre("1", "1", "1", "2", "2", "2", "1", "0"));
  EXPECT_TRUE(cloud.CloudFileIsExist("QOV_VREL_ProfileData"));
  EXPECT_FALSE(cloud.CloudFileIsExist("Missing"));
  EXPECT_FALSE(cloud.CloudFileIsExist("../escape"));

  calls.clear();
  // The three bytes saved above come back under their id. The record was given no name, so the
  // quotes stay empty.
  cloud.Load("QOV_VREL_ProfileData", [this](const game::CloudSave::LoadResult& r) {
    calls.push_back("loaded:" + std::to_string(r.Success() ? r.data->data.size() : 0) + " " + r.data->id + " '" +
                    r.data->name + "'");
  });
  cloud.Load("Missing", [this](const game::CloudSave::LoadResult& r) { calls.push_back("missing:" + r.error); });
  t.Step();
  PluginManager::social()->Logout();
  // Signed out, the refusal comes within the call: there is no step between this load and the
  // check.
  cloud.Load("QOV_VREL_ProfileData", [this](const game::CloudSave::LoadResult& r) { calls.push_back("out:" + r.error); });
  EXPECT_THAT(calls, ElementsAre("loaded:3 QOV_VREL_ProfileData ''", "missing:Snapshot not found", "out:Not signed in"));
}

TEST_F(ServicesTest, TheSavedGamesListShowsTheStoredSnapshots) {
  game::CloudSaveData record;
  record.data = {9};
  // A save needs no callback; null is accepted.
  PluginManager::cloudSave()->Save("QOV_VREL_ProfileData", record, nullptr);
  t.Step();
  EXPECT_TRUE(PluginManager::cloudSave()->IsSaveUiSupported());
  PluginManager::cloudSave()->ShowSaveUi();
  auto shown = Events("cloud");
  // The save writes no line to the cloud sink, so the single line is the list being shown.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["snapshots"], nlohmann::json::array({"QOV_VREL_ProfileData"}));
}

TEST_F(ServicesTest, ASecondHubDestroysItselfAndKeepsTheFirstsServices) {
  auto* first = PluginManager::Instance();
  auto* cloud = PluginManager::cloudSave();
  // Named differently from the first hub, so that the Find below cannot hit the wrong object.
  auto* second = engine::GameObject::Create("PluginManager2");
  second->AddComponent<PluginManager>();
  // The second hub needs frames to run and to be taken away, so its object is looked for only
  // afterwards.
  t.Step(2);
  EXPECT_EQ(PluginManager::Instance(), first);
  EXPECT_EQ(PluginManager::cloudSave(), cloud);
  EXPECT_EQ(t.Find("PluginManager2"), nullptr);
}

// The switches and services belong to the hub: none before it, none after it.
using HubTest = player_testing::PlayerFixture;

TEST_F(HubTest, TheHubTakesThePlayersInterstitialSwitchAndItsStateEndsWithIt) {
  ASSERT_TRUE(profile->Load());
  // Without a hub the interstitial switch reads true, so the false seen after the start can only
  // have come from the player.
  data().infiniteNoADS = false;
  PluginManager::SetInvincible(true);
  EXPECT_FALSE(PluginManager::invincible()) << "no hub to hold it";
  EXPECT_TRUE(PluginManager::interstitialShouldOpen());

  StartServices(true);
  EXPECT_FALSE(PluginManager::interstitialShouldOpen()) << "read from the player on the hub's first frame";
  PluginManager::SetInvincible(true);
  EXPECT_TRUE(PluginManager::invincible());
  ASSERT_NE(PluginManager::social(), nullptr);

  // The object goes on the next step, and the static accessors then fall back to what they gave
  // before the hub: null services, not invincible, interstitials open.
  engine::Destroy(&PluginManager::Instance()->gameObject());
  t.Step();
  EXPECT_EQ(PluginManager::Instance(), nullptr);
  EXPECT_EQ(PluginManager::social(), nullptr);
  EXPECT_EQ(PluginManager::cloudSave(), nullptr);
  EXPECT_EQ(PluginManager::ads(), nullptr);
  EXPECT_FALSE(PluginManager::invincible());
  EXPECT_TRUE(PluginManager::interstitialShouldOpen());
  // The hook into the player is emptied as well, so nothing can call into a profile through a hub
  // that is gone.
  EXPECT_FALSE(PluginManager::player().setInterstitialLimit);
}

TEST(HubConnectionTest, TheConnectionEventFiresOnceAtTheStart) {
  for (const bool online : {true, false}) {
    player_testing::PlayerSession s;
    s.online = online;
    // Made by hand rather than by StartServices, so that the listeners are attached before the
    // first frame raises the event.
    auto* hub = engine::GameObject::Create("PluginManager")->AddComponent<PluginManager>();
    game::Profile::ConnectServices(*hub);
    std::vector<std::string> raised;
    engine::ScopedConnection opened = hub->OnConnectionOpened().Add([&] { raised.push_back("opened"); });
    engine::ScopedConnection closed = hub->OnConnectionClosed().Add([&] { raised.push_back("closed"); });
    s.t.Step(2);
    // A change of connection after the start must raise nothing more, so raised keeps its one
    // entry.
    s.online = !online;
    s.t.Step(2);
    EXPECT_THAT(raised, ElementsAre(online ? "opened" : "closed"));
    EXPECT_TRUE(game::AnalyticsManager::initialized()) << "the hub starts analytics";
    // This still follows the connection at the start: the flip above has neither signed in nor
    // out.
    EXPECT_EQ(PluginManager::UsesSocial(), online) << "signed in when online";
  }
}

}  // namespace
