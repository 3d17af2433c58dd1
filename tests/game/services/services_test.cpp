#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "game/services/local_cloud_save.h"
#include "game/services/local_video_ad_adapter.h"
#include "game/services/service_event_log.h"
#include "../player/player_fixture.h"

using game::PluginManager;
using testing::ElementsAre;

namespace {

std::vector<std::string> Sinks() {
  std::vector<std::string> out;
  std::ifstream in(engine::Application::persistentDataPath() / game::ServiceEventLog::kFileName);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line)["sink"]);
  return out;
}

struct ServicesTest : player_testing::PlayerFixture {
  std::vector<std::string> calls;

  void SetUp() override {
    ASSERT_TRUE(profile->Load());
    StartServices(true);
    PluginManager::localVideos()->videoSeconds = 0.5;
    PluginManager::localVideos()->blockerHook = [this](bool shown) { calls.push_back(shown ? "blocker:on" : "blocker:off"); };
  }
  void RequestVideo() {
    PluginManager::ads()->ShowVideoAd(game::TrelmAdPlacementType::BuyEnergy, game::eAdNetwork::Mediation,
                                    [this](bool rewarded) {
                                      calls.push_back(std::string("reward:") + (rewarded ? "true" : "false") +
                                                      " timeScale:" + std::to_string(static_cast<int>(engine::Time::timeScale())));
                                    });
  }
};

TEST_F(ServicesTest, AFinishedVideoRewardsOnceAtItsClose) {
  data().interstitialLimit = 1;
  RequestVideo();
  EXPECT_EQ(data().interstitialLimit, 5);
  EXPECT_TRUE(PluginManager::videoShow());
  t.Step();
  EXPECT_EQ(engine::Time::timeScale(), 0) << "the game is frozen while the video plays";
  t.StepSeconds(1.0);
  t.Step(10);
  EXPECT_THAT(calls, ElementsAre("blocker:on", "blocker:off", "reward:true timeScale:1"));
  EXPECT_FALSE(PluginManager::videoShow());
  EXPECT_THAT(Sinks(), ElementsAre("ga_reward_ad_start", "ga_reward_ad_complete"));
}

TEST_F(ServicesTest, ASkippedVideoClosesWithoutReward) {
  PluginManager::localVideos()->SetOutcome(game::LocalVideoAdAdapter::Outcome::Skip);
  engine::Time::SetTimeScale(0);  // a paused screen asking for a video is resumed by the close
  RequestVideo();
  t.StepSeconds(1.0);
  EXPECT_THAT(calls, ElementsAre("blocker:on", "blocker:off", "reward:false timeScale:1"));
  EXPECT_THAT(Sinks(), ElementsAre("ga_reward_ad_start"));
}

TEST_F(ServicesTest, AVideoThatIsNeverReadyNeverCallsBack) {
  PluginManager::localVideos()->SetOutcome(game::LocalVideoAdAdapter::Outcome::NeverReady);
  data().interstitialLimit = 2;
  RequestVideo();
  t.StepSeconds(3.0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(data().interstitialLimit, 2);
  EXPECT_FALSE(PluginManager::ads()->IsVideoAdAvailable(game::eAdNetwork::Test));
}

TEST_F(ServicesTest, CloudAnswersArriveOnALaterFrameOrAtOnceWhenSignedOut) {
  std::vector<std::string> states;
  engine::ScopedConnection c = PluginManager::cloudSave()->onChangedState().Add([&](game::CloudSaveState s) {
    states.push_back(std::to_string(static_cast<int>(s)));
  });
  game::CloudSaveData record;
  record.data = {1, 2, 3};
  record.description = "Player Profile";
  PluginManager::cloudSave()->Save("QOV_VREL_ProfileData", record, [&](const game::CloudSave::SaveResult& r) {
    calls.push_back(std::string("saved:") + (r.success ? "ok" : r.error));
  });
  PluginManager::cloudSave()->Load("QOV_VREL_ProfileData", [&](const game::CloudSave::LoadResult& r) {
    calls.push_back("loaded:" + std::to_string(r.Success() ? r.data->data.size() : 0));
  });
  EXPECT_TRUE(calls.empty());
  t.Step();
  PluginManager::cloudSave()->Save("../escape", record, [&](const game::CloudSave::SaveResult& r) {
    calls.push_back(std::string("saved:") + (r.success ? "ok" : r.error));
  });
  t.Step();
  PluginManager::social()->Logout();
  PluginManager::cloudSave()->Load("QOV_VREL_ProfileData", [&](const game::CloudSave::LoadResult& r) {
    calls.push_back("loaded:" + r.error);
  });
  EXPECT_THAT(calls, ElementsAre("saved:ok", "loaded:3", "saved:Bad snapshot name", "loaded:Not signed in"));
  EXPECT_THAT(states, ElementsAre("1", "1", "2", "2", "1", "0"));
  EXPECT_TRUE(PluginManager::cloudSave()->CloudFileIsExist("QOV_VREL_ProfileData"));
}

TEST_F(ServicesTest, ASecondHubDestroysItselfAndKeepsTheFirstsServices) {
  auto* first = PluginManager::Instance();
  auto* cloud = PluginManager::cloudSave();
  auto* second = engine::GameObject::Create("PluginManager2");
  second->AddComponent<PluginManager>();
  t.Step(2);
  EXPECT_EQ(PluginManager::Instance(), first);
  EXPECT_EQ(PluginManager::cloudSave(), cloud);
  EXPECT_EQ(t.Find("PluginManager2"), nullptr);
}

// The switches and services belong to the hub: none before it, none after it.
using HubTest = player_testing::PlayerFixture;

TEST_F(HubTest, TheHubTakesThePlayersInterstitialSwitchAndItsStateEndsWithIt) {
  ASSERT_TRUE(profile->Load());
  data().infiniteNoADS = false;
  PluginManager::SetInvincible(true);
  EXPECT_FALSE(PluginManager::invincible()) << "no hub to hold it";
  EXPECT_TRUE(PluginManager::interstitialShouldOpen());

  StartServices(true);
  EXPECT_FALSE(PluginManager::interstitialShouldOpen()) << "read from the player on the hub's first frame";
  PluginManager::SetInvincible(true);
  EXPECT_TRUE(PluginManager::invincible());
  ASSERT_NE(PluginManager::social(), nullptr);

  engine::Destroy(&PluginManager::Instance()->gameObject());
  t.Step();
  EXPECT_EQ(PluginManager::Instance(), nullptr);
  EXPECT_EQ(PluginManager::social(), nullptr);
  EXPECT_EQ(PluginManager::cloudSave(), nullptr);
  EXPECT_EQ(PluginManager::ads(), nullptr);
  EXPECT_FALSE(PluginManager::invincible());
  EXPECT_TRUE(PluginManager::interstitialShouldOpen());
  EXPECT_FALSE(PluginManager::player().setInterstitialLimit);
}

}  // namespace
