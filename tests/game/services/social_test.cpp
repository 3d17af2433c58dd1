// Sign-in, achievements and leaderboards over the local Play Games stand-in.

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/player/protected_player_prefs.h"
#include "game/services/local_play_games.h"
#include "game/services/social_manager.h"
#include "service_fixture.h"

namespace {

using game::PluginManager;
using game::eAchievement;
using game::eLeaderboard;
using testing::ElementsAre;

// Runs the social manager against a local account kept as a JSON file. A test writes the account
// first, starts the services, drives sign-in, achievements and scores through the manager, and
// checks both what the manager reports and what the file then holds. Listen records the manager's
// events in order; it needs running services, so whatever is raised during the start goes
// unrecorded.
void WriteAccount(const nlohmann::json& account) {
  // The temporary stream closes with the statement, so the file is complete before the services
  // read it.
  std::ofstream(engine::Application::persistentDataPath() / game::LocalPlayGames::kFileName) << account.dump();
}

// Parses without exceptions: a missing or broken file gives a discarded value instead of a throw.
nlohmann::json ReadAccount() {
  std::ifstream in(engine::Application::persistentDataPath() / game::LocalPlayGames::kFileName);
  return nlohmann::json::parse(in, nullptr, false);
}

struct SocialTest : player_testing::PlayerFixture {
  std::vector<std::string> events;
  // Declared after events, so the handlers are disconnected before the list they write to is
  // destroyed.
  std::vector<engine::ScopedConnection> connections;

  // Does not start the services, so that each test can write an account first and choose whether
  // to begin online.
  void SetUp() override { ASSERT_TRUE(profile->Load()); }
  game::SocialManager& social() { return *PluginManager::social(); }
  // Failures are recorded by their error text, the other events by a short word.
  void Listen() {
    connections.emplace_back(social().OnLoggedIn().Add([this](game::eSocialAdapter) { events.push_back("in"); }));
    connections.emplace_back(social().OnLoggedOut().Add([this](game::eSocialAdapter) { events.push_back("out"); }));
    connections.emplace_back(social().OnLoadedAchievements().Add([this](game::eSocialAdapter) { events.push_back("achievements"); }));
    connections.emplace_back(social().OnLoadAchievementsFailed().Add(
        [this](game::eSocialAdapter, const std::string& error) { events.push_back(error); }));
    connections.emplace_back(social().OnLoadLeaderboardsFailed().Add(
        [this](game::eSocialAdapter, const std::string& error) { events.push_back(error); }));
  }
  // A remembered account with the configured records and two more boards.
  void SignedInBefore(nlohmann::json achievements, nlohmann::json leaderboards) {
    // Marks the interactive sign-in as already used, so the start takes the silent way, which
    // succeeds because the account says signedIn.
    engine::PlayerPrefs::SetInt("FirstLaunchGPS", 1);
    WriteAccount({{"signedIn", true}, {"player", {{"name", "Ann"}, {"id", "g42"}}},
                  {"achievements", std::move(achievements)}, {"leaderboards", std::move(leaderboards)}});
  }
};

TEST_F(SocialTest, TheFirstOnlineSignInIsInteractiveAndEveryLaterOneSilent) {
  StartServices(false);
  Listen();
  EXPECT_FALSE(social().IsLoggedIn());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstLaunchGPS", 0), 0) << "offline: no attempt";
  EXPECT_EQ(PluginManager::localPlayGames()->pendingCount(), 0u);

  // Going online does not sign in by itself here; the Login below makes the first attempt.
  online = true;
  PluginManager::localPlayGames()->interactiveAnswer = game::LocalPlayGames::SignInAnswer::Cancel;
  social().Login();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstLaunchGPS", 0), 1) << "stored before the sign-in shows";
  t.Step(2);
  EXPECT_FALSE(social().IsLoggedIn());
  // The -1 default tells a stored value from a missing one: a cancelled sign-in stores 1, while a
  // successful one stores 0, as the next test shows.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("GPG_Supressed", -1), 1);
  EXPECT_FALSE(PluginManager::UsesSocial());
  EXPECT_TRUE(t.LogContains("GooglePlayServices: Login failed: Sign-in cancelled"));

  // Accept would let an interactive sign-in through, so the failure that follows shows that the
  // player was not asked again.
  PluginManager::localPlayGames()->interactiveAnswer = game::LocalPlayGames::SignInAnswer::Accept;
  social().Login();
  t.Step(2);
  EXPECT_FALSE(social().IsLoggedIn()) << "silent now, and no account was ever signed in";
  // Neither the cancelled nor the silent failure raises an event; the cancelled one shows in the
  // log and the stored flag.
  EXPECT_TRUE(events.empty());
}

TEST_F(SocialTest, ARememberedAccountSignsInSilentlyAndLoadsItsAchievements) {
  // One configured achievement at 50 of 200 steps, and one with an unknown id that must not come
  // through.
  SignedInBefore({{{"id", PluginManager::Achievements()[0]}, {"name", "Jumper"}, {"description", "Jump"},
                   {"incremental", true}, {"totalSteps", 200}, {"currentSteps", 50}},
                  {{"id", "NotOurs"}, {"name", "Other"}}},
                 nlohmann::json::array());
  StartServices(true);
  Listen();
  ASSERT_TRUE(social().IsLoggedIn());
  EXPECT_EQ(social().GetMe()->name, "Ann");
  EXPECT_EQ(social().GetID(), "g42");
  EXPECT_TRUE(PluginManager::UsesSocial());
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("SocialLoggedIn", 0), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("GPG_Supressed", -1), 0);
  EXPECT_TRUE(t.LogContains("Cloud save onLoggedIn!"));

  auto achievements = social().GetAchievements();
  ASSERT_EQ(achievements.size(), 1u) << "only the configured ones";
  EXPECT_EQ(achievements[0].title, "Jumper");
  EXPECT_TRUE(achievements[0].isIncremental);
  EXPECT_EQ(achievements[0].maxSteps, 200);
  // 50 of 200 steps is 25 percent.
  EXPECT_FLOAT_EQ(achievements[0].progress, 25);

  // Below 100 it adds the whole steps, from 100 on it unlocks; others are refused.
  social().ReportAchievement(eAchievement{0}, 99.9f);
  // The 50 stored steps plus the whole part of 99.9, which is 99, make 149.
  EXPECT_EQ(ReadAccount()["achievements"][0]["currentSteps"], 149);
  social().ReportAchievement(eAchievement{3}, 50);
  // Not a number is neither below 100 nor from 100 on, so it has to be refused on its own; the
  // steps stay at 149.
  social().ReportAchievement(eAchievement{0}, std::nanf(""));
  EXPECT_EQ(ReadAccount()["achievements"][0]["currentSteps"], 149);
  social().ReportAchievement(eAchievement{0}, 100);
  EXPECT_EQ(ReadAccount()["achievements"][0]["unlocked"], true);
  // Progress is checked after a reload. 149 of 200 steps would be 74.5, so the 100 comes from the
  // unlock.
  social().LoadAchievements();
  EXPECT_FLOAT_EQ(social().GetAchievements()[0].progress, 100);
  // One entry only: the sign-in and the first load took place during the start, before Listen.
  EXPECT_THAT(events, ElementsAre("achievements"));

  social().Logout();
  EXPECT_FALSE(social().IsLoggedIn());
  EXPECT_FALSE(PluginManager::UsesSocial());
  t.Step(2);
  // Signed out, a load raises the failure event with its text and no second achievements entry.
  social().LoadAchievements();
  EXPECT_THAT(events, ElementsAre("achievements", "out", "GooglePlayServices: Achievement data is null!"));
  EXPECT_EQ(ReadAccount()["signedIn"], false) << "the next silent sign-in fails";
}

// Each board's scores load after the one before, and the walk ends after
// the last board, however many there are.
TEST_F(SocialTest, TheScoresOfEveryBoardLoadOneAfterAnotherAndTheWalkEnds) {
  // Three boards cover one score, several scores out of order and none at all. The configured
  // board stands second, so its place in the list differs from its number in the table.
  SignedInBefore(nlohmann::json::array(),
                 {{{"id", "Other1"}, {"title", "First"}, {"scores", {{{"playerId", "c"}, {"displayName", "Cy"}, {"value", 5}}}}},
                  {{"id", PluginManager::Leaderboards()[0]}, {"title", "Distance"},
                   {"scores", {{{"playerId", "a"}, {"displayName", "Al"}, {"value", 10}},
                               {{"playerId", "b"}, {"displayName", "Bo"}, {"value", 30}}}}},
                  {{"id", "Other2"}, {"title", "Empty"}}});
  StartServices(true);
  ASSERT_TRUE(social().IsLoggedIn());
  // Sent before the load so that the loaded board includes it. Ann's 20 falls between Bo's 30 and
  // Al's 10 and takes rank 2.
  social().SubmitScore(eLeaderboard{0}, 20);
  social().LoadLeaderboards();
  // More frames than three boards need, so a walk that started over would still have a request
  // pending.
  t.Step(10);
  EXPECT_EQ(PluginManager::localPlayGames()->pendingCount(), 0u) << "nothing asked again";
  auto boards = social().GetLeaderboards();
  ASSERT_EQ(boards.size(), 3u);
  std::vector<std::string> seen;
  for (const auto& board : boards) {
    std::string line = board.id + ":";
    // Gives each score as name, value and rank, as in Bo=30#1. Ranks follow the value from the
    // highest down, not the order in the file.
    for (const auto& s : board.scores) line += " " + s.friendOf.name + "=" + std::to_string(s.score) + "#" + std::to_string(s.rank);
    seen.push_back(line);
  }
  EXPECT_THAT(seen, ElementsAre("Other1: Cy=5#1", PluginManager::Leaderboards()[0] + ": Bo=30#1 Ann=20#2 Al=10#3",
                                "Other2:"));
  // The 0 here picks the first loaded board, Other1 with its one score, whereas SubmitScore above
  // took 0 as the first configured board.
  EXPECT_EQ(social().GetScores(eLeaderboard{0})->size(), 1u) << "entry 0 of the loaded boards";
  // With three boards loaded, 9 is out of range and gives an empty optional.
  EXPECT_FALSE(social().GetScores(eLeaderboard{9}).has_value());
}

TEST_F(SocialTest, AnAdapterTheTableLacksAnswersNothing) {
  StartServices(true);
  social().Login(game::eSocialAdapter::Steam);
  // Login makes the named adapter the default even when there is none behind it, so the calls
  // below without an argument go to Steam and come back empty.
  EXPECT_EQ(social().defaultAdapter, game::eSocialAdapter::Steam);
  EXPECT_FALSE(social().IsLoggedIn());
  EXPECT_FALSE(social().GetMe().has_value());
  EXPECT_TRUE(social().GetLeaderboards().empty());
  social().SetDefaultAdapter(game::eSocialAdapter::GooglePlayServices);
  // The Google Play sign-in made at the start was untouched by the Steam attempt; switching the
  // default back is enough to see it again.
  EXPECT_TRUE(social().IsLoggedIn());
}

}  // namespace
