// The publisher bridge's requests: the BI record, the heartbeat, the region
// query and the code-status switch, each against a loopback stub or as the
// unsent line of the service event log.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/codec/base64.h"
#include "engine/core/time.h"
#include "engine/net/http_client.h"
#include "engine/platform/device_info.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/service_http.h"
#include "game/services/trelm_util.h"
#include "service_fixture.h"

namespace {

using game::ServiceHosts;
using game::TrelmUtil;
using service_testing::Events;
using service_testing::Stub;
using service_testing::Unsent;
using testing_support::StepUntil;

// Checks what the publisher bridge sends and how it takes the answers. A test gives a host the
// stub's address, starts the services online or offline, triggers a request and steps the engine
// until a log line shows that the answer was handled. Only then does it look at the requests the
// stub has seen or at the bridge's fields. Where no address is set, the BI record is read from the
// service event log instead. The last tests cover how addresses are put together and the role data
// handed to the SDK.
nlohmann::ordered_json DecodeRecord(const std::string& base64) {
  auto bytes = engine::Base64::Decode(base64);
  if (!bytes) return nullptr;
  // With exceptions turned off, malformed JSON gives a discarded value instead of throwing, so the
  // caller's is_object() check fails with a readable message. The ordered type keeps the members
  // as they were sent, which the order check relies on.
  return nlohmann::ordered_json::parse(std::string(bytes->begin(), bytes->end()), nullptr, false);
}

std::string Form(const service_testing::SeenRequest& seen, const std::string& name) {
  auto it = seen.form.find(name);
  // "(none)" keeps a missing field apart from one that was sent empty.
  return it == seen.form.end() ? "(none)" : it->second;
}

std::string Header(const service_testing::SeenRequest& seen, const std::string& name) {
  auto it = seen.headers.find(name);
  return it == seen.headers.end() ? "(none)" : it->second;
}

struct PublisherTest : player_testing::PlayerFixture {
  Stub stub;
  static TrelmUtil* bridge() { return TrelmUtil::Instance(); }
};

TEST_F(PublisherTest, ABiRecordIsPostedAsAFormWithItsMembersInOrder) {
  stub.Serve(ServiceHosts::kPublisherBi);
  stub.Answer("/alonedudailog", {200, "ok"});
  ASSERT_TRUE(profile->Load());
  data().SetNickName("Ann");
  data().currentLiquidLevel = 3;
  data().SetCoin(120);
  data().SetReviveToken(4);
  engine::PlayerPrefs::SetInt("trelm_tutorial", 7);
  StartServices(true);

  bridge()->SendDataToTrelmBI("login", "game_boot");
  // The post completes over several engine steps, so the stub is read only after this line has
  // been logged.
  ASSERT_TRUE(StepUntil(t, [&] { return t.LogContains("Form upload complete!"); }));
  auto seen = stub.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/alonedudailog");
  EXPECT_THAT(Header(seen[0], "Content-Type"), testing::StartsWith("application/x-www-form-urlencoded"));
  EXPECT_EQ(Form(seen[0], "action"), "login");
  const auto record = DecodeRecord(Form(seen[0], "data"));
  ASSERT_TRUE(record.is_object()) << Form(seen[0], "data");

  std::vector<std::string> members;
  for (const auto& [key, value] : record.items()) members.push_back(key);
  // ElementsAre compares the order too, so moving, adding or dropping a member in the record fails
  // here.
  EXPECT_THAT(members, testing::ElementsAre("dt", "action", "game", "ver", "server", "serverip", "deviceid", "uid",
                                            "channel", "roleid", "role_info", "ua", "action_name", "action_result",
                                            "fchannel", "user_ip", "platform", "sdkver"));
  const std::string installId = engine::DeviceInfo::deviceUniqueIdentifier();
  EXPECT_EQ(record["dt"], "2026-03-01 12:00:00");
  EXPECT_EQ(record["action"], "login");
  EXPECT_EQ(record["action_name"], "game_boot");
  // Converting to the plain json type sorts the members, so inside the nested objects only names
  // and values count, not their order.
  EXPECT_EQ(nlohmann::json(record["action_result"]), nlohmann::json({{"session_id", bridge()->sessionId()}}));
  // The values come from the profile and preferences set above: liquid level 3 is sent as level,
  // 120 coins as gold, 4 revive tokens as diamond, and the stored tutorial step 7 as guide_status.
  EXPECT_EQ(nlohmann::json(record["role_info"]), nlohmann::json({{"player_name", "Ann"}, {"level", 3}, {"vip", 0}, {"exp", 0},
                                                 {"gold", 120}, {"diamond", 4}, {"level_progress", 0},
                                                 {"guide_status", 7}}));
  // The install id stands in for every device identity; no address leaves.
  EXPECT_EQ(record["deviceid"], installId);
  EXPECT_EQ(record["uid"], installId);
  EXPECT_EQ(record["roleid"], installId);
  EXPECT_EQ(record["user_ip"], "");
  EXPECT_EQ(record["channel"], "GooglePlay");
  EXPECT_EQ(record["fchannel"], "GooglePlay");
  EXPECT_EQ(record["platform"], "Android");
  EXPECT_EQ(record["sdkver"], "1.2.4.0");
  EXPECT_FALSE(t.LogContains(installId)) << "the install id is not logged";
}

TEST(PublisherBiTest, ARecordGoesOutOnlineOrIsWrittenDownWithoutAnAddress) {
  struct Case {
    bool hostSet, online;
    std::size_t posted, written;
  };
  // With a host, the record is posted when online and dropped when offline. Without a host it is
  // written down whether online or not, so being offline alone never leaves a line in the log.
  for (const Case c : {Case{true, true, 1, 0}, Case{true, false, 0, 0}, Case{false, true, 0, 1}, Case{false, false, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << "host " << c.hostSet << ", online " << c.online);
    Stub stub;
    // The stub answers with a failure, and the logged code 500 then shows that the bridge has
    // dealt with the answer.
    stub.Answer("/alonedudailog", {500, ""});
    player_testing::PlayerSession s;
    if (c.hostSet) stub.Serve(ServiceHosts::kPublisherBi);
    s.StartServices(c.online);
    TrelmUtil::Instance()->SendDataToTrelmBI("gameplay", "level_enter", {{"level_id", "3"}});
    if (c.posted) {
      ASSERT_TRUE(StepUntil(s.t, [&] { return s.t.LogContains("|500"); })) << "a failed post is logged with its code";
    } else {
      EXPECT_EQ(engine::HttpClient::Current().pendingCount(), 0u) << "nothing is sent, nothing is kept";
      // The extra steps give a late request time to arrive before the stub's count is taken.
      s.t.Step(2);
    }
    EXPECT_EQ(stub.SeenCount(), c.posted);
    auto written = Unsent(ServiceHosts::kPublisherBi);
    ASSERT_EQ(written.size(), c.written);
    if (c.written) {
      EXPECT_EQ(written[0]["path"], "/alonedudailog");
      EXPECT_EQ(written[0]["form"]["action"], "gameplay");
      EXPECT_EQ(written[0]["request"]["action_result"]["level_id"], "3");
      // The unsent line holds the record twice, readable under request and encoded in the form's
      // data field. Decoding the form shows that what would have been posted carries the same
      // action name.
      EXPECT_EQ(DecodeRecord(written[0]["form"]["data"])["action_name"], "level_enter");
    }
  }
}

TEST(PublisherBiTest, TheGuideStatusIsTheLastTutorialStepUpTo28) {
  // A missing step is sent as -1, 1 and 28 go through unchanged, and 29, the first step past the
  // limit, becomes 0.
  for (const auto& [stored, sent] : std::vector<std::pair<std::optional<int>, int>>{{std::nullopt, -1}, {1, 1}, {28, 28}, {29, 0}}) {
    player_testing::PlayerSession s;
    if (stored) engine::PlayerPrefs::SetInt("trelm_tutorial", *stored);
    s.StartServices(false);
    TrelmUtil::Instance()->SendDataToTrelmBI("login", "enter_game");
    auto written = Unsent(ServiceHosts::kPublisherBi);
    ASSERT_EQ(written.size(), 1u);
    // The -100 only labels the case with no stored step in a failure message.
    EXPECT_EQ(written[0]["request"]["role_info"]["guide_status"], sent) << stored.value_or(-100);
    EXPECT_EQ(written[0]["request"]["role_info"]["player_name"], "");
  }
}

TEST_F(PublisherTest, TheHeartbeatGoesEvery120SecondsOfGameTime) {
  StartServices(false);
  // No publisher address is set, so each heartbeat ends up as an unsent line. The count is a
  // running total, and a second beat would show as 2.
  auto beats = [] {
    int n = 0;
    for (const auto& e : Unsent(ServiceHosts::kPublisherBi)) n += e["request"]["action_name"] == "game_active";
    return n;
  };
  bridge();
  t.StepSeconds(119.5, 0.25);
  EXPECT_EQ(beats(), 0);
  // At time scale 0 the 30 stepped seconds add nothing to the 119.5 already counted. The one
  // second after it takes the count to 120.5, past the 120 limit.
  engine::Time::SetTimeScale(0);
  t.StepSeconds(30, 0.25);
  EXPECT_EQ(beats(), 0) << "a paused game does not count";
  engine::Time::SetTimeScale(1);
  t.StepSeconds(1, 0.25);
  ASSERT_EQ(beats(), 1);
  const auto beat = Unsent(ServiceHosts::kPublisherBi).back()["request"];
  EXPECT_EQ(beat["action"], "login");
  // Play time includes the pause: 119.5 seconds, 30 paused and the rest of the way to 120 make a
  // little over 150, where game time alone would give about 120.
  EXPECT_GT(beat["action_result"]["play_time"].get<double>(), 150.0) << "real seconds since start-up";
  // At most half a second is left over from the step before, so 119 more seconds stay below 120.
  t.StepSeconds(119, 0.25);
  EXPECT_EQ(beats(), 1) << "counting starts over";
  bridge()->LaunchGame();
  // Without the restart these 100 seconds would come on top of the 119 before them and pass 120.
  // Counted from LaunchGame they stay below it.
  t.StepSeconds(100, 0.25);
  EXPECT_EQ(beats(), 1) << "LaunchGame restarts the count";
}

TEST(PublisherRegionTest, TheRegionAnswerSetsTheInterstitialFrequency) {
  struct Case {
    int status;
    std::string body;
    int isOpenFreq, interstitialLimit;
  };
  // An accepted advStatus goes to both fields. A 200 answer that can't be used sets isOpenFreq to
  // 5 and leaves the limit alone, while a 500 changes neither. Types are strict: the text "3" or
  // "true" is as unusable as broken JSON, and so is an advStatus of 0.
  const std::vector<Case> cases = {
      {200, R"({"querySuccess":true,"advStatus":3,"message":"ok"})", 3, 3},
      {200, R"({"querySuccess":false,"advStatus":3})", 5, 9},
      {200, "not json", 5, 9},
      {200, R"({"querySuccess":true,"advStatus":0})", 5, 9},
      {200, R"({"querySuccess":true,"advStatus":"3"})", 5, 9},
      {200, R"({"querySuccess":"true","advStatus":3})", 5, 9},
      {500, "", 7, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body + " " + std::to_string(c.status));
    Stub stub;
    stub.Answer("/game_msg", {c.status, c.body});
    player_testing::PlayerSession s;
    stub.Serve(ServiceHosts::kPublisherRegion);
    engine::PlayerPrefs::SetString(TrelmUtil::kCountryCodeKey, "CN");
    ASSERT_TRUE(s.profile->Load());
    s.StartServices(true);
    // The starting values 9 here and 7 below differ from the 3 and 5 an answer can bring, so a
    // field left untouched can be told from one that was set.
    s.data().interstitialLimit = 9;
    TrelmUtil* bridge = TrelmUtil::Instance();
    bridge->isOpenFreq = 7;
    bridge->SendRegionInfo();
    // This line is logged for failed and unreadable answers too, so one wait serves every case.
    ASSERT_TRUE(StepUntil(s.t, [&] { return s.t.LogContains("====>>Request Region"); }));
    EXPECT_EQ(bridge->isOpenFreq, c.isOpenFreq);
    EXPECT_EQ(s.data().interstitialLimit, c.interstitialLimit);
    auto seen = stub.Seen();
    ASSERT_EQ(seen.size(), 1u);
    const std::string installId = engine::DeviceInfo::deviceUniqueIdentifier();
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/game_msg");
    EXPECT_EQ(Form(seen[0], "serverCode"), "CN");
    EXPECT_EQ(Form(seen[0], "player_id"), installId);
    EXPECT_EQ(Header(seen[0], "player_id"), installId);
  }
}

TEST(PublisherCodeStatusTest, TheRedeemButtonShowsOnlyWhenTheSwitchFileSaysOneForTheChannel) {
  // Only the number 1 under GooglePlay shows the button. A 1 for another channel, the text "1", an
  // array instead of an object, an empty object and a failed download all leave it hidden.
  const std::vector<std::pair<Stub::Reply, bool>> cases = {
      {{200, R"({"GooglePlay":1,"iOS_global":0})"}, true},
      {{200, R"({"GooglePlay":0})"}, false},
      {{200, "{}"}, false},
      {{200, R"({"iOS_global":1})"}, false},
      {{200, R"({"GooglePlay":"1"})"}, false},
      {{200, "[1]"}, false},
      {{404, ""}, false},
  };
  for (const auto& [answer, shown] : cases) {
    SCOPED_TRACE(answer.body);
    Stub stub;
    stub.Answer("/codestatus.txt", answer);
    player_testing::PlayerSession s;
    stub.Serve(ServiceHosts::kLevelServer);
    // No request is made explicitly here. Starting online and fetching the bridge is enough to ask
    // for the file, so the stub's address has to be set before this call.
    s.StartServices(true);
    TrelmUtil* bridge = TrelmUtil::Instance();
    ASSERT_TRUE(StepUntil(s.t, [&] { return s.t.LogContains("RequestRedeemCodeStatus"); }));
    EXPECT_EQ(bridge->redeemCodeStatus, shown);
    auto seen = stub.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/codestatus.txt");
  }
}

TEST(ServiceAddressTest, AStoredBaseAddressMakesTheRequestsAddress) {
  // The fields are the preference that holds the base address, the path, the port to add when the
  // base names none (0 adds none), and whether https is required.
  const game::ServiceEndpoint plain{"TestHost", "/p", 0, false};
  const game::ServiceEndpoint secure{"TestHost", "/p", 0, true};
  const game::ServiceEndpoint levels{"TestHost", "/codestatus.txt", 1200, false};
  struct Case {
    const char* stored;
    const game::ServiceEndpoint* endpoint;
    const char* url;  // "" for none
  };
  const std::vector<Case> cases = {
      {"", &plain, ""},
      {"http://127.0.0.1:8080", &plain, "http://127.0.0.1:8080/p"},
      {"http://bi.example.com/", &plain, "http://bi.example.com/p"},
      {"https://bi.example.com", &secure, "https://bi.example.com/p"},
      {"http://bi.example.com", &secure, ""},
      {"http://127.0.0.1:9", &secure, "http://127.0.0.1:9/p"},
      {"http://[::1]:80", &secure, "http://[::1]:80/p"},
      {"http://levels.example", &levels, "http://levels.example:1200/codestatus.txt"},
      {"http://levels.example:81", &levels, "http://levels.example:81/codestatus.txt"},
      {"ftp://bi.example.com", &plain, ""},
      {"bi.example.com", &plain, ""},
      {"http://bi.example.com:99999", &plain, ""},
      {"http://bi.example.com:80x", &plain, ""},
      {"http://bi.example.com/path", &plain, ""},
      {"http://user@bi.example.com", &plain, ""},
      {"http://[a b]:80", &plain, ""},
  };
  testing_support::TestEngine t;
  for (const auto& c : cases) {
    engine::PlayerPrefs::SetString("TestHost", c.stored);
    // An endpoint without an address returns an empty optional, which is compared here as "".
    EXPECT_EQ(game::ServiceHttp::Url(*c.endpoint).value_or(""), c.url) << c.stored;
  }
}

// The first launch's time reaches the SDK as whole seconds since 1970 in
// universal time, past 2038 too, whatever the device's time zone.
TEST(PublisherRoleTest, TheRolesCreationTimeIsUnixTimeIn64Bits) {
  const char* oldZone = std::getenv("TZ");
  // Copied because the setenv call below may invalidate the pointer getenv returned.
  const std::string keep = oldZone ? oldZone : "";
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  ::tzset();
  {
    // The session lives in its own block so that it is gone before the time zone is put back.
    player_testing::PlayerSession s;
    ASSERT_TRUE(s.profile->Load());
    s.data().SetNickName("Ann");
    s.StartServices(false);
    const std::int64_t seconds = 2'300'000'000;  // 2042, beyond 32 bits
    // The first launch is stored in local ticks, so the bridge has to undo the zone's offset to
    // get back to the 2'300'000'000 seconds expected below.
    const auto local = game::TimeManager::UtcToLocalTicks(game::TimeManager::TicksUnixEpoch +
                                                          seconds * game::TimeManager::TicksPerSecond);
    // Makes sure the zone has taken effect. If local and universal time were equal, a missing
    // conversion would go unnoticed.
    EXPECT_NE(local, game::TimeManager::TicksUnixEpoch + seconds * game::TimeManager::TicksPerSecond);
    game::ProtectedPlayerPrefs::SetLong("date_of_first_launch", local);
    TrelmUtil::Instance()->LaunchGame();
    const auto info = TrelmUtil::Instance()->roleInfo();
    EXPECT_EQ(info.at("roleCTimeroleCTime"), std::to_string(seconds));
    EXPECT_EQ(info.at("roleName"), "Ann");
    EXPECT_EQ(info.at("roleId"), engine::DeviceInfo::deviceUniqueIdentifier());
    auto submitted = Events("publisher_sdk");
    // LaunchGame hands the role to the SDK once, with the same values that roleInfo() returns.
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0]["info"], nlohmann::json(info));
  }
  // A zone that was not set has to be removed again, since an empty TZ is not the same as none.
  if (oldZone) {
    ::setenv("TZ", keep.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

}  // namespace
