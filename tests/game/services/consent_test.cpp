// Consent: the EEA check fails closed, the policy change check asks again,
// and the answer reaches the ads.

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/net/http_client.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/foundation/localization_manager.h"
#include "game/services/gdpr.h"
#include "game/services/gdpr_popup.h"
#include "game/services/local_video_ad_adapter.h"
#include "game/services/service_http.h"
#include "service_fixture.h"

namespace {

using game::GDPR;
using game::PluginManager;
using game::ServiceHosts;
using service_testing::Stub;
using testing_support::StepUntil;

constexpr const char* kEeaPath = "/getconfig/pubvendors";
// Stands for the policy version the player has seen. It is stored and sent back as plain text, so
// the tests compare strings.
constexpr const char* kDate = "Wed, 21 Oct 2015 07:28:00 GMT";
constexpr const char* kNewDate = "Thu, 01 Jan 2026 00:00:00 GMT";

// False as well when there is no consent component or it has not made its popup, so it can be
// polled from the first frame on.
bool PopupShown() {
  GDPR* consent = GDPR::Instance();
  return consent && consent->popup && consent->popup->isShown();
}

// Fatal assertions need a function returning void. A failure leaves only this helper, and the test
// goes on after the call.
void Press(const char* button) {
  engine::GameObject* found = engine::GameObject::Find(button);
  ASSERT_NE(found, nullptr) << button;
  found->GetComponent<engine::ui::Button>()->Press();
}

std::size_t SeenOn(Stub& stub, const std::string& path) {
  std::size_t n = 0;
  // Each comparison adds 0 or 1, so only exact path matches are counted.
  for (const auto& seen : stub.Seen()) n += seen.path == path;
  return n;
}

// The stub saw the request once and its answer has been delivered.
bool Answered(Stub& stub, const std::string& path) {
  // The stub sees a request before the game has its reply, so the second condition waits until
  // nothing is pending.
  return SeenOn(stub, path) == 1 && engine::HttpClient::Current().pendingCount() == 0;
}

struct ConsentSession : player_testing::PlayerSession {
  Stub stub;

  /// Starts the services and the consent component; waits until the EEA
  /// check has been answered when one goes out.
  void Start(bool isOnline) {
    // The services come up before the component that relies on them, and the step gives the
    // component its first frame. Tests that expect a request wait for its answer themselves.
    StartServices(isOnline);
    engine::GameObject::Create("GDPR")->AddComponent<GDPR>();
    t.Step();
  }
  // A few extra frames for a delivered answer to show the popup; without them, a popup that is
  // merely late would look like one that never comes.
  void Settle() { t.Step(3); }
};

TEST(ConsentTest, OnlyAClearOutsideTheEeaSkipsTheQuestion) {
  struct Case {
    const char* name;
    std::optional<Stub::Reply> eea;  // none: no address set
    bool online;
    bool asked;
  };
  // Only a status of 200 with the boolean false skips the question. The text "false" does not
  // count, nor does a false in a reply with status 500, nor a missing address or connection.
  const std::vector<Case> cases = {
      {"inside", Stub::Reply{200, R"({"is_request_in_eea_or_unknown":true})"}, true, true},
      {"outside", Stub::Reply{200, R"({"is_request_in_eea_or_unknown":false})"}, true, false},
      {"spaced", Stub::Reply{200, R"({ "is_request_in_eea_or_unknown" : true })"}, true, true},
      {"other body", Stub::Reply{200, "nope"}, true, true},
      {"wrong type", Stub::Reply{200, R"({"is_request_in_eea_or_unknown":"false"})"}, true, true},
      {"server error", Stub::Reply{500, R"({"is_request_in_eea_or_unknown":false})"}, true, true},
      {"no address", std::nullopt, true, true},
      {"offline", Stub::Reply{200, R"({"is_request_in_eea_or_unknown":false})"}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConsentSession s;
    if (c.eea) {
      s.stub.Answer(kEeaPath, *c.eea);
      s.stub.Serve(ServiceHosts::kConsentCheck);
    }
    s.Start(c.online);
    // Without an address or a connection no request goes out, and waiting for an answer would
    // fail.
    if (c.eea && c.online) {
      ASSERT_TRUE(StepUntil(s.t, [&] { return Answered(s.stub, kEeaPath); }));
    }
    s.Settle();
    EXPECT_EQ(PopupShown(), c.asked);
    // The popup stops time while it is shown, so the scale is a second sign of whether the
    // question was asked.
    EXPECT_EQ(engine::Time::timeScale(), c.asked ? 0.0f : 1.0f);
    engine::Time::SetTimeScale(1);
  }
}

TEST(ConsentTest, AStoredAnswerIsKeptAndAnythingElseCountsAsNone) {
  // 1 and 0 are the two real answers and stop the check. Any other number, such as 2 or -5, is
  // treated as no answer, and the request goes out.
  for (const auto& [stored, checked] : std::vector<std::pair<int, bool>>{{1, false}, {0, false}, {2, true}, {-5, true}}) {
    ConsentSession s;
    // The reply says outside, so the popup stays away in all four cases, and the number of
    // requests is what tells them apart.
    s.stub.Answer(kEeaPath, {200, R"({"is_request_in_eea_or_unknown":false})"});
    s.stub.Serve(ServiceHosts::kConsentCheck);
    engine::PlayerPrefs::SetInt("GDPR_ads_enable", stored);
    s.Start(true);
    if (checked) ASSERT_TRUE(StepUntil(s.t, [&] { return Answered(s.stub, kEeaPath); }));
    s.Settle();
    EXPECT_EQ(SeenOn(s.stub, kEeaPath), checked ? 1u : 0u) << stored;
    EXPECT_FALSE(PopupShown());
  }
}

TEST(ConsentTest, AcceptingStoresTheAnswerAndThePolicyDateAndGivesBackTheTimeScale) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accept" : "decline");
    ConsentSession s;
    s.stub.Answer(kEeaPath, {200, R"({"is_request_in_eea_or_unknown":true})"});
    // The policy page is asked for too, and its Last-Modified header is the date that accepting
    // stores.
    s.stub.Answer("/", {200, "<html/>", {{"Last-Modified", kDate}}});
    s.stub.Serve(ServiceHosts::kConsentCheck);
    s.stub.Serve(ServiceHosts::kPrivacyPolicy);
    // Neither 0 nor the usual 1, so the check after the press can tell a restored scale from a
    // reset one.
    engine::Time::SetTimeScale(0.5f);
    s.Start(true);
    // Waits for the date as well as the popup, because a press before the date has arrived would
    // have none to store.
    ASSERT_TRUE(StepUntil(s.t, [&] { return PopupShown() && GDPR::Instance()->modifiedTime == kDate; }));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    auto* texts = game::LocalizationManager::Instance();
    game::GDPR_Popup& popup = *GDPR::Instance()->popup;
    EXPECT_EQ(popup.titleText->text(), texts->GetString("ID_VREL"));
    EXPECT_EQ(popup.descriptionText->text(), texts->GetString("ID_PP_DESC"));
    EXPECT_EQ(popup.positiveButtonText->text(), "Accept & Continue");
    EXPECT_EQ(popup.negativeButtonText->text(), "Decline");
    // Before an answer the ads must already be on the restrictive setting.
    EXPECT_FALSE(PluginManager::localVideos()->personalised());

    Press(accept ? "PositiveButton" : "NegativeButton");
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "the time scale the popup found";
    // The default of -1 keeps a missing answer apart from a stored decline, which is 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GDPR_ads_enable", -1), accept ? 1 : 0);
    // Declining stores no policy date. The "GDPR" flag below is set by either answer.
    EXPECT_EQ(engine::PlayerPrefs::GetString("lastmodif", "none"), accept ? kDate : "none");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GDPR", 0), 1);
    EXPECT_EQ(PluginManager::localVideos()->personalised(), accept);
    engine::Time::SetTimeScale(1);
  }
}

TEST(ConsentTest, AChangedPolicyAsksAgainWhoAcceptedIt) {
  struct Case {
    int stored;
    int status;
    bool asked;
  };
  // Status 304 means unchanged, so nobody is asked. With 200 the policy has changed, and only a
  // player who had accepted is asked again; a server error asks nobody.
  for (const Case c : {Case{1, 304, false}, Case{1, 200, true}, Case{0, 200, false}, Case{1, 500, false}}) {
    SCOPED_TRACE(testing::Message() << c.stored << " " << c.status);
    ConsentSession s;
    s.stub.Answer("/", {c.status, "", {{"Last-Modified", kNewDate}}});
    s.stub.Serve(ServiceHosts::kPrivacyPolicy);
    engine::PlayerPrefs::SetInt("GDPR_ads_enable", c.stored);
    engine::PlayerPrefs::SetString("lastmodif", kDate);
    s.Start(true);
    // The request goes out in every case, also for a player who declined; only the reaction
    // differs.
    ASSERT_TRUE(StepUntil(s.t, [&] { return Answered(s.stub, "/"); }));
    s.Settle();
    auto seen = s.stub.Seen();
    auto header = seen.at(0).headers.find("If-Modified-Since");
    ASSERT_NE(header, seen.at(0).headers.end());
    // The stored date has to be sent exactly as it was received, so that the server can answer
    // 304.
    EXPECT_EQ(header->second, kDate);
    EXPECT_EQ(PopupShown(), c.asked);
    // The rest concerns the popup, which only one of the cases shows.
    if (!c.asked) continue;
    EXPECT_EQ(GDPR::Instance()->popup->descriptionText->text(),
              game::LocalizationManager::Instance()->GetString("ID_PP_CHANGE"));
    Press("PositiveButton");
    // Accepting again replaces the stored date, so the next check compares with the new policy.
    EXPECT_EQ(engine::PlayerPrefs::GetString("lastmodif", ""), kNewDate);
  }
}

}  // namespace
