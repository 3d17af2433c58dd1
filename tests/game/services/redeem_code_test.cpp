// Gift codes: the exact request to the gift server, what each answer pays
// and shows, and the hidden tap sequence with its redeem button.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/device_info.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/foundation/logger.h"
#include "game/services/light_of_god.h"
#include "game/services/redeem_code_popup_controller.h"
#include "game/services/service_http.h"
#include "game/services/trelm_analytics.h"
#include "service_fixture.h"
#include "../menus/menu_fixture.h"

namespace {

using game::LightOfGod;
using game::RedeemCodePopupController;
using game::ServiceHosts;
using service_testing::Stub;
using testing_support::StepUntil;

// Follows a gift code from the popup to the stub and back, then the tap sequence that opens a
// hidden panel. RedeemSession opens the popup, submits a code and waits for its blocker to go
// away, after which the tips line and the player's goods can be compared. TapSession builds the
// tap object on a canvas of its own. The two meet in the redeem button, which is shown according
// to the bridge's switch and leads to the same popup.
constexpr const char* kPath = RedeemCodePopupController::kPath;

std::string Text(const char* key) { return game::LocalizationManager::Instance()->GetString(key); }

struct RedeemSession : menu_testing::MenuSession {
  Stub stub;

  RedeemCodePopupController* Popup() { return ScreenOf<RedeemCodePopupController>(RedeemCodePopupController::kId); }
  RedeemCodePopupController& Open() {
    manager->OpenPopup(RedeemCodePopupController::kId);
    // The popup is looked up only after the menus have settled.
    Settle();
    RedeemCodePopupController* popup = Popup();
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  /// Types and submits a code; waits for the answer to be shown.
  void Submit(RedeemCodePopupController& popup, const std::string& code) {
    popup.input->SetText(code);
    popup.Submit();
    // The blocker has to be up as soon as a code is submitted and goes down when the answer is
    // shown. An empty code never raises it, so that case calls the popup's own Submit() instead of
    // this helper.
    EXPECT_TRUE(popup.blocker->activeSelf());
    EXPECT_TRUE(StepUntil(t, [&] { return !popup.blocker->activeSelf(); }));
  }
  std::string Tips() { return Popup()->tips->text(); }
  // Red is judged by wide limits on two channels, so a small change of shade does not fail the
  // tests.
  bool TipsAreRed() { return Popup()->tips->color().r > 0.8f && Popup()->tips->color().g < 0.5f; }
};

TEST(RedeemCodeTest, TheCodeGoesToTheGiftServerAsAFormWithTheInstallIdOnly) {
  RedeemSession s;
  s.stub.Answer(kPath, {200, R"({"errcode":0,"res":{}})"});
  s.stub.Serve(ServiceHosts::kGiftServer);
  auto& popup = s.Open();
  s.Submit(popup, "GIFT-2026");
  const auto seen = s.stub.Seen();
  ASSERT_EQ(seen.size(), 1u);
  const std::string installId = engine::DeviceInfo::deviceUniqueIdentifier();
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, kPath);
  const std::multimap<std::string, std::string> form = {
      {"app_id", RedeemCodePopupController::kAppId}, {"code", "GIFT-2026"}, {"player_id", installId}};
  // The whole form is compared, so an additional field, such as a second device identity, fails
  // here.
  EXPECT_EQ(seen[0].form, form);
  ASSERT_EQ(seen[0].headers.count("player_id"), 1u);
  EXPECT_EQ(seen[0].headers.find("player_id")->second, installId);
  EXPECT_EQ(popup.input->text(), "") << "the field is cleared when the answer is in";
}

TEST(RedeemCodeTest, EachAnswerPaysAndShowsWhatItShould) {
  using Listed = std::vector<std::pair<const char*, const char*>>;  // label key, count text
  struct Case {
    const char* name;
    Stub::Reply reply;
    Listed listed;        // on success
    std::string error;    // the red line otherwise
    int coins, dna;
    float whiteLiquid;
  };
  // A negative count, 2147483647 or a count sent as text is neither paid nor listed, but the rest
  // of the answer still counts: Coin -500 with DNA 2 gives no coins and 2 snippets. An errcode
  // other than 0 pays nothing even when res holds coins. An answer without a readable errcode
  // shows the HTTP status, hence "error:200" for a page that is not JSON.
  const std::vector<Case> cases = {
      {"coins and dna", {200, R"({"errcode":0,"res":{"Coin":100,"DNA":5}})"},
       {{"ID_TRELM_ITEM_COIN", "100"}, {"ID_TRELM_ITEM_DNA", "5"}}, "", 100, 5, 0},
      {"white first", {200, R"({"errcode":0,"res":{"WhiteLiquid":3,"Coin":7}})"},
       {{"ID_TRELM_ITEM_WHITELIQUID", "3"}, {"ID_TRELM_ITEM_COIN", "7"}}, "", 7, 0, 3},
      {"unknown key skipped", {200, R"({"errcode":0,"res":{"Gem":9,"Coin":1}})"}, {{"ID_TRELM_ITEM_COIN", "1"}}, "", 1, 0, 0},
      {"negative count pays nothing", {200, R"({"errcode":0,"res":{"Coin":-500,"DNA":2}})"},
       {{"ID_TRELM_ITEM_DNA", "2"}}, "", 0, 2, 0},
      {"absurd count pays nothing", {200, R"({"errcode":0,"res":{"Coin":2147483647}})"}, {}, "", 0, 0, 0},
      {"count not a number", {200, R"({"errcode":0,"res":{"Coin":"100"}})"}, {}, "", 0, 0, 0},
      {"refused", {200, R"({"errcode":1,"errmsg":"used","res":{"Coin":100}})"}, {}, "errmsg:1 - used", 0, 0, 0},
      {"server error", {500, "oops"}, {}, "error:500", 0, 0, 0},
      {"not json", {200, "<html>"}, {}, "error:200", 0, 0, 0},
      {"no errcode", {200, R"({"res":{"Coin":100}})"}, {}, "error:200", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RedeemSession s;
    s.stub.Answer(kPath, c.reply);
    s.stub.Serve(ServiceHosts::kGiftServer);
    // Only differences are compared, so the starting amounts don't matter. DNA is paid as recipe
    // snippets and WhiteLiquid as the liquid at index 5.
    const int coins = s.data().coin(), snippets = s.data().recipeSnippet();
    const float liquid = s.data().Liquid(5);
    s.Submit(s.Open(), "CODE");
    const bool error = !c.error.empty();
    EXPECT_EQ(s.TipsAreRed(), error);
    if (error) {
      EXPECT_EQ(s.Tips(), c.error);
    } else {
      std::string list;
      for (const auto& [key, count] : c.listed) {
        // Each entry is the label, an x and the count, followed by three spaces except after the
        // white liquid. When nothing is payable the list is empty, but the success text is still
        // expected.
        list += Text(key) + "x" + count + (std::string(key) == "ID_TRELM_ITEM_WHITELIQUID" ? "" : "   ");
      }
      EXPECT_EQ(s.Tips(), Text("ID_REDEEM_CODE_TIPS_3") + "\n<i>" + list + "</i>");
    }
    EXPECT_EQ(s.data().coin() - coins, c.coins);
    EXPECT_EQ(s.data().recipeSnippet() - snippets, c.dna);
    EXPECT_FLOAT_EQ(s.data().Liquid(5) - liquid, c.whiteLiquid);
  }
}

TEST(RedeemCodeTest, AnEmptyCodeAsksNothingAndNoAddressWritesTheRequestDown) {
  RedeemSession s;
  auto& popup = s.Open();
  EXPECT_EQ(s.Tips(), Text("ID_REDEEM_CODE_TIPS_1"));
  popup.input->SetText("");
  popup.Submit();
  EXPECT_EQ(s.Tips(), Text("ID_REDEEM_CODE_TIPS_2"));
  EXPECT_TRUE(s.TipsAreRed());
  EXPECT_FALSE(popup.blocker->activeSelf());
  EXPECT_TRUE(service_testing::Unsent(ServiceHosts::kGiftServer).empty());

  // No gift server address has been set in this session, so the request is written to the event
  // log and the popup shows status 0.
  s.Submit(popup, "NOHOST");
  const auto unsent = service_testing::Unsent(ServiceHosts::kGiftServer);
  ASSERT_EQ(unsent.size(), 1u);
  EXPECT_EQ(unsent[0]["path"], kPath);
  EXPECT_EQ(unsent[0]["form"]["code"], "NOHOST");
  EXPECT_EQ(unsent[0]["headers"]["player_id"], engine::DeviceInfo::deviceUniqueIdentifier());
  EXPECT_EQ(s.Tips(), "error:0");
}

struct TapSession : menu_testing::MenuSession {
  LightOfGod* light = nullptr;
  TapSession() {
    auto* screen = engine::ui::DefaultControls::CreateCanvas("Screen");
    light = LightOfGod::Build(screen->rectTransform());
    Settle(2);
  }
  void Reenable() {
    // Switching the object off and on clears the lock left by a wrong tap and makes the redeem
    // button follow the switch again.
    light->gameObject().SetActive(false);
    light->gameObject().SetActive(true);
  }
};

TEST(LightOfGodTest, EightRightTapsOpenThePanelAndOneWrongTapLocksUntilReenabled) {
  if constexpr (!LightOfGod::kHasDebugPanel) GTEST_SKIP() << "release builds have no hidden panel";
  const auto& code = LightOfGod::kSequence;
  // Adding 1 modulo 4 gives another number from 0 to 3 that can't equal the right one: 3 becomes
  // 0, for example.
  const int wrong = (code[7] + 1) % 4;
  TapSession s;
  for (int i = 0; i < 7; ++i) s.light->InputNum(code[static_cast<std::size_t>(i)]);
  s.light->InputNum(wrong);
  // The right eighth number after the wrong one must not open the panel, although seven right taps
  // came before.
  s.light->InputNum(code[7]);
  EXPECT_FALSE(s.light->target->activeSelf()) << "locked after a wrong tap";

  s.Reenable();
  // Logging is turned off first so that the check below shows the completed sequence turning it
  // on. The event logged next gives the panel a count of 1 to display.
  game::Logger::enabledLog = false;
  game::TrelmAnalytics::logEvent("useCoin");
  for (int i = 0; i < 7; ++i) {
    s.light->InputNum(code[static_cast<std::size_t>(i)]);
    // Checked after each of the first seven taps, so a panel that opens early is caught.
    EXPECT_FALSE(s.light->target->activeSelf());
  }
  s.light->InputNum(code[7]);
  EXPECT_TRUE(s.light->target->activeSelf());
  EXPECT_TRUE(game::Logger::enabledLog);
  EXPECT_NE(s.light->countsText->text().find("group_useCoin:1\n"), std::string::npos) << s.light->countsText->text();
}

TEST(LightOfGodTest, TheTapSpotsInTheCornersTakeTheTaps) {
  if constexpr (!LightOfGod::kHasDebugPanel) GTEST_SKIP() << "release builds have no hidden panel";
  TapSession s;
  for (int number : LightOfGod::kSequence) {
    // Each number has a child named after it, such as Tap2 for 2. Tapping these goes through the
    // UI, where the test above calls InputNum directly.
    engine::GameObject* spot = menu_testing::MenuSession::Child(s.light->gameObject(), "Tap" + std::to_string(number));
    ASSERT_NE(spot, nullptr);
    s.TapOn(*spot);
  }
  EXPECT_TRUE(s.light->target->activeSelf());
}

TEST(LightOfGodTest, TheRedeemButtonFollowsTheCodeStatusSwitchAndOpensThePopup) {
  for (const bool on : {false, true}) {
    TapSession s;
    // The object was built before the switch is set here, so it has to be enabled again for the
    // button to take on the new value.
    game::TrelmUtil::Instance()->redeemCodeStatus = on;
    s.Reenable();
    EXPECT_EQ(s.light->btnRedeem->activeSelf(), on);
  }
  TapSession s;
  // Called directly, so opening the popup is tested apart from whether the button is visible.
  s.light->ShowRedeemPopup();
  s.Settle();
  EXPECT_EQ(s.manager->GetTopPopup(), RedeemCodePopupController::kId);
}

}  // namespace
