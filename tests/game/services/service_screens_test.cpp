// The services' screens: the share card's texts and its capture, and a
// screenshot of each screen in the three languages.

#include <filesystem>
#include <set>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/codec/base64.h"
#include "engine/codec/image.h"
#include "engine/platform/application.h"
#include "engine/platform/share_sheet.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/level/level_manager.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/light_of_god.h"
#include "game/services/more_games_panel_controller.h"
#include "game/services/redeem_code_popup_controller.h"
#include "game/services/service_http.h"
#include "game/services/internet_checker.h"
#include "game/services/service_texts.h"
#include "game/services/share_popup_controller.h"
#include "engine/net/reachability.h"
#include "service_fixture.h"
#include "../menus/menu_fixture.h"

namespace {

using game::SharePopupController;
using menu_testing::MenuSession;
using menu_testing::Offscreen;
using service_testing::Stub;
using testing_support::StepUntil;

// Checks the share card's texts and its capture, and takes pictures of the share, redeem, debug
// and more-games screens. ShareSession adds a level to the menu session and opens the share popup;
// ScreenshotTest builds on it with offscreen rendering and runs its tests once per language.
// Expected texts are looked up here in the current language, so the language has to be set before
// a screen opens and before texts are compared. Screens that talk to a server are given a loopback
// Stub, whose answer and host setting must be in place before the request goes out.
std::string Text(const std::string& key) { return game::LocalizationManager::Instance()->GetString(key); }

struct ShareSession : MenuSession {
  explicit ShareSession(testing_support::TestEngine::Options options = {}) : MenuSession(std::move(options)) {
    auto* levels = engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
    // The tests below rely on both values: the card has to show the number 7, and the stored tries
    // are kept under the name, as Level7_try.
    levels->ActualLevel().levelNumber = 7;
    levels->ActualLevel().levelName = "Level7";
  }
  // Settles the menus before looking the popup up, so that a test reads the texts of a card that
  // has finished opening.
  SharePopupController& Open() {
    manager->OpenPopup(SharePopupController::kId);
    Settle();
    auto* popup = ScreenOf<SharePopupController>(SharePopupController::kId);
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
};

TEST(SharePopupTest, TheCardNamesTheLevelTheWorldAndTheTriesInTheRightLogo) {
  for (const auto language : {game::SystemLanguage::English, game::SystemLanguage::ChineseSimplified,
                              game::SystemLanguage::ChineseTraditional}) {
    // A fresh session for each language, so the card is opened and filled after the language is
    // set and nothing stays from the pass before.
    ShareSession s;
    ASSERT_TRUE(game::LocalizationManager::Instance()->SetLanguage(language));
    SharePopupController& card = s.Open();
    // Simplified and Traditional Chinese share one logo; the English logo and numberFour go
    // together.
    const bool chinese = language != game::SystemLanguage::English;
    EXPECT_EQ(card.chineseLogo->activeSelf(), chinese);
    EXPECT_EQ(card.englishLogo->activeSelf(), !chinese);
    EXPECT_EQ(card.numberFour->activeSelf(), !chinese);
    EXPECT_EQ(card.levelName->text(), game::ServiceTexts::Fill(Text("ID_LEVEL_NUMBER"), {"7"}));
    EXPECT_EQ(card.worldName->text(), Text(s.config->Levels()[0].WorldName())) << "no stored world: the first";
    ASSERT_GE(card.descriptionIndex, 1);
    ASSERT_LE(card.descriptionIndex, 3);
    const std::string description = Text("ID_SHARE_DESC_" + std::to_string(card.descriptionIndex));
    EXPECT_EQ(card.shareDescription->text(),
              card.descriptionIndex == 1 ? game::ServiceTexts::Fill(description, {"1"}) : description);
  }
}

TEST(SharePopupTest, EveryBoastingLineComesUpAndTheFirstCountsTheStoredTries) {
  ShareSession s;
  // Stored before the card opens. The world is an index, so 1 has to give the name of Levels()[1],
  // not of the first world.
  game::ProtectedPlayerPrefs::SetInt("Level7_try", 12);
  game::ProtectedPlayerPrefs::SetInt("lastPlayedWorld", 1);
  SharePopupController& card = s.Open();
  std::set<int> seen;
  // Each SetupText call may pick another line, so the loop goes on until all three have come up,
  // for 60 calls at most. With equally likely lines, the chance of missing one in 60 calls is
  // about 3 * (2/3)^60, below one in a billion.
  for (int i = 0; i < 60 && seen.size() < 3; ++i) {
    card.SetupText();
    seen.insert(card.descriptionIndex);
    if (card.descriptionIndex == 1) {
      EXPECT_EQ(card.shareDescription->text(), game::ServiceTexts::Fill(Text("ID_SHARE_DESC_1"), {"12"}));
    }
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(card.worldName->text(), Text(s.config->Levels()[1].WorldName()));
}

TEST(SharePopupTest, ASharePressNeverSharesAnOldCapture) {
  ShareSession s(Offscreen());
  if (!s.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  SharePopupController& card = s.Open();
  const auto path = engine::Application::persistentDataPath() / card.ScreenshotName;
  // The temporary stream closes at the end of the statement, so the three bytes are on disk before
  // Share runs. Their size is how the old file is recognised below.
  std::ofstream(path) << "old";
  card.Share();
  // No frame has run since Share, so the deletion must happen inside the call itself.
  EXPECT_FALSE(std::filesystem::exists(path)) << "deleted before the capture is asked for";
  const auto folder = engine::ShareSheet::Current().folder();
  // The folder may not exist until something is shared, and is_empty throws for a missing path, so
  // exists is asked first.
  ASSERT_TRUE(StepUntil(s.t, [&] { return std::filesystem::exists(folder) && !std::filesystem::is_empty(folder); }));
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_NE(std::filesystem::file_size(entry.path()), 3u) << "the old file was shared";
  }
}

struct ScreenshotTest : testing::TestWithParam<std::pair<game::SystemLanguage, std::string>>, ShareSession {
  ScreenshotTest() : ShareSession(Offscreen()) {}
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
    ASSERT_TRUE(game::LocalizationManager::Instance()->SetLanguage(GetParam().first));
  }
  // The language suffix keeps one language's picture from overwriting another's.
  std::string Name(const std::string& screen) const { return screen + "_" + GetParam().second + ".png"; }
};

TEST_P(ScreenshotTest, SharePopup) {
  Open();
  Screenshot(Name("share_popup"));
}

TEST_P(ScreenshotTest, RedeemPopupAfterAGift) {
  Stub stub;
  stub.Answer(game::RedeemCodePopupController::kPath,
              {200, R"({"errcode":0,"res":{"Coin":100,"DNA":5,"GreenLiquid":10}})"});
  stub.Serve(game::ServiceHosts::kGiftServer);
  manager->OpenPopup(game::RedeemCodePopupController::kId);
  Settle();
  auto* popup = ScreenOf<game::RedeemCodePopupController>(game::RedeemCodePopupController::kId);
  Screenshot(Name("redeem_popup"));
  popup->input->SetText("JELLY-2026");
  popup->Submit();
  // The answer comes over a real loopback connection and takes no fixed number of frames, so the
  // test waits for the blocker to go instead.
  ASSERT_TRUE(StepUntil(t, [&] { return !popup->blocker->activeSelf(); }, 60));
  Settle(2);
  Screenshot(Name("redeem_popup_gift"));
}

TEST_P(ScreenshotTest, DebugPanel) {
  if constexpr (!game::LightOfGod::kHasDebugPanel) GTEST_SKIP();
  auto* canvas = engine::ui::DefaultControls::CreateCanvas("Screen", 100);
  game::TrelmUtil::Instance()->redeemCodeStatus = true;
  game::LightOfGod* light = game::LightOfGod::Build(canvas->rectTransform());
  engine::ui::RectTransform::Of(*light->btnRedeem)->SetAnchoredPosition(engine::Vec2(0, -420));
  // Turning the object off and on takes it through its activation again, now that the redeem
  // status and the button position are set.
  light->gameObject().SetActive(false);
  light->gameObject().SetActive(true);
  Settle(2);
  Screenshot(Name("redeem_button"));
  game::TrelmUtil::Instance()->TEATutorialAction(2, "2_first_jump");
  game::TrelmUtil::Instance()->LogEventUseCoin("shop", 50, true);
  // The numbers must go in one at a time and in the order of kSequence to bring up the panel.
  for (int number : game::LightOfGod::kSequence) light->InputNum(number);
  Settle(2);
  Screenshot(Name("debug_panel"));
}

// Draws a diagonal blend from a to b and returns it as a Base64 PNG, ready to sit in the JSON
// list. The blend factor is (x + y) / (w + h): 0 in the first pixel and, for 320 by 180, 498 / 500
// in the last, so b itself is never quite reached.
std::string Png(int w, int h, engine::Color a, engine::Color b) {
  engine::Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const engine::Color c = engine::Color::Lerp(a, b, static_cast<float>(x + y) / static_cast<float>(w + h));
      std::uint8_t* p = image.Pixel(x, y);
      // Colour parts run from 0 to 1 and are cut, not rounded, to a byte: 0.5 becomes 127.
      p[0] = static_cast<std::uint8_t>(c.r * 255);
      p[1] = static_cast<std::uint8_t>(c.g * 255);
      p[2] = static_cast<std::uint8_t>(c.b * 255);
      p[3] = 255;
    }
  }
  return engine::Base64::Encode(engine::EncodePng(image));
}

TEST_P(ScreenshotTest, MoreGamesPanel) {
  Stub stub;
  engine::PlayerPrefs::SetString(game::InternetChecker::kProbeHostKey, "localhost");
  // The title is taken from the current language, so the header follows the test's parameter. The
  // second game has no trailer link, which puts both kinds of entry in one picture.
  const std::string list =
      R"({"header":{"header-title":")" + Text("ID_MOREGAMES_TITLE") +
      R"("},"games":[{"name":"Blob Golf","description":"Putt the jelly into every hole.","download-link":"https://s.example/golf","trailer-link":"https://v.example/golf","image-data":")" +
      Png(320, 180, engine::Color::FromHex(0x6CCB5F), engine::Color::FromHex(0x2F8FD8)) +
      R"("},{"name":"Jelly Drop","description":"Stack the drops, mind the wobble.","download-link":"market://details?id=com.x.drop","image-data":")" +
      Png(320, 180, engine::Color::FromHex(0xF06AA6), engine::Color::FromHex(0xFFA940)) + R"("}]})";
  stub.Answer("/android_vrel", {200, list});
  stub.Serve(game::ServiceHosts::kMoreGames);
  auto* panel = game::MoreGamesPanelController::Instance();
  panel->Show();
  ASSERT_TRUE(StepUntil(t, [&] { return panel->isSuccessDataDownloaded() && panel->activeQuitButton; }, 60));
  Settle(10);
  Screenshot(Name("more_games"));
}

TEST_P(ScreenshotTest, MoreGamesPanelOffline) {
  engine::Reachability::SetForceOffline(true);
  auto* panel = game::MoreGamesPanelController::Instance();
  panel->Show();
  // Offline no list arrives, so only the quit button is waited for, not the download flag as in
  // the test above.
  ASSERT_TRUE(StepUntil(t, [&] { return panel->activeQuitButton; }, 60));
  Settle(5);
  Screenshot(Name("more_games_offline"));
  engine::Reachability::SetForceOffline(false);
}

// The second of each pair ends the test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Languages, ScreenshotTest, testing::ValuesIn(menu_testing::Languages()),
                         [](const auto& info) { return info.param.second; });

}  // namespace
