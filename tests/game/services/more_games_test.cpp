// Cross-promotion: the settings text, the list request and its retries,
// what each answer leads to on the panel, the tracking parameters, the
// pictures and the links the tiles may open.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/codec/base64.h"
#include "engine/codec/image.h"
#include "engine/net/reachability.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/services/game_box.h"
#include "game/services/internet_checker.h"
#include "game/services/more_games_data_downloader.h"
#include "game/services/more_games_panel_controller.h"
#include "game/services/service_http.h"
#include "service_fixture.h"
#include "../menus/menu_fixture.h"

namespace {

using game::GameBox;
using game::MoreGamesDataDownloader;
using game::MoreGamesPanelController;
using game::MoreGamesSettings;
using game::ServiceHosts;
using service_testing::Stub;
using testing_support::StepUntil;

// "%3D" is an encoded equals sign. It keeps the source name inside the value of `referrer` instead
// of making it a parameter of its own.
constexpr const char* kTracking = "referrer=utm_source%3Dkelvaron_more_games";

// A small PNG of `w` x `h`, as Base64.
std::string PngBase64(int w, int h) {
  engine::Image image(w, h);
  // Four bytes a pixel, with full alpha. The colour itself does not matter to the tests, only the
  // size does.
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = 90;
    image.rgba[i + 1] = 180;
    image.rgba[i + 2] = 240;
    image.rgba[i + 3] = 255;
  }
  return engine::Base64::Encode(engine::EncodePng(image));
}

TEST(MoreGamesSettingsTest, TheSettingsTextChangesOnlyWhatItNames) {
  testing_support::TestEngine t;
  MoreGamesSettings settings;
  // Names one setting only, so the checks below it show the defaults of the others, with tracking
  // the only one that is on.
  settings.LoadData(R"({"Settings":{"LogMode":"True"}})");
  EXPECT_TRUE(settings.logMode);
  EXPECT_TRUE(settings.trackingFunction);
  EXPECT_FALSE(settings.automaticDownloadData);
  EXPECT_FALSE(settings.debugMode);
  EXPECT_EQ(settings.guiType, 0);
  EXPECT_EQ(settings.gameName, "");
  // Values come as text: "3" is read as a number, "FALSE" counts in any case, and "yes" is not
  // accepted as a boolean.
  settings.LoadData(R"({"Settings":{"GameName":"vrel","GuiType":"3","trackingFunction":"FALSE","DebugMode":"yes"}})");
  EXPECT_EQ(settings.gameName, "vrel");
  EXPECT_EQ(settings.guiType, 3);
  EXPECT_FALSE(settings.trackingFunction);
  EXPECT_FALSE(settings.debugMode) << "a bad value keeps the old one";
  settings.LoadData("not json");
  EXPECT_EQ(settings.gameName, "vrel");
  EXPECT_EQ(MoreGamesSettings::Load().gameName, "vrel") << "the shipped resource";
}

TEST(MoreGamesDownloaderTest, StoreLinksGetTheTrackingParameters) {
  const std::string app = MoreGamesDataDownloader::kAppId;
  // Covers both questions the code has to settle. An "id=" anywhere in the link, even in the path
  // as in the second case, means no id is added. An existing "?" decides whether the first
  // addition starts with "&" or "?".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://s.example/app?x=1", std::string("https://s.example/app?x=1&id=") + app + "&" + kTracking},
      {"https://s.example/id=7/app", std::string("https://s.example/id=7/app?") + kTracking},
      {"market://details?id=com.a", std::string("market://details?id=com.a&") + kTracking},
      {"https://s.example/app", std::string("https://s.example/app?id=") + app + "&" + kTracking},
  };
  for (const auto& [link, expected] : cases) EXPECT_EQ(MoreGamesDataDownloader::WithTracking(link, true), expected);
  // With tracking off, the link comes back unchanged, without even the id.
  EXPECT_EQ(MoreGamesDataDownloader::WithTracking("https://s.example/app", false), "https://s.example/app");
}

TEST(MoreGamesDownloaderTest, OnlyWebAndStoreLinksAreOpened) {
  // A market link to an app's details is rewritten to the store's web address. Plain http, files,
  // other market links, other schemes and an empty text give no link at all.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"https://s.example/app", "https://s.example/app"},
      {"market://details?id=com.a", "https://play.google.com/store/apps/details?id=com.a"},
      {"http://s.example/app", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"market://search?q=x", std::nullopt},
      {"intent://x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [link, url] : cases) EXPECT_EQ(GameBox::OpenableLink(link), url) << link;
}

TEST(MoreGamesDownloaderTest, OnlyABoundedPngOrJpegBecomesAPicture) {
  testing_support::TestEngine t;
  const auto texture = MoreGamesDataDownloader::ConvertBase64ToTexture(PngBase64(8, 4));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 8);
  EXPECT_EQ(texture->height(), 4);
  const std::string gif = engine::Base64::Encode(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0});
  // Text that is not Base64, an empty text, a picture of another format, and 4 MiB of "A", which
  // is valid Base64 for 3 MiB of zero bytes.
  for (const std::string& bad : {std::string("not base64!"), std::string(""), gif,
                                 std::string(4 * 1024 * 1024, 'A')}) {
    // Shows only the first characters in a failure message, since one of the inputs is megabytes
    // long.
    EXPECT_EQ(MoreGamesDataDownloader::ConvertBase64ToTexture(bad), nullptr) << bad.substr(0, 20);
  }
}

struct MoreGamesSession : menu_testing::MenuSession {
  Stub stub;
  MoreGamesPanelController* panel = nullptr;

  explicit MoreGamesSession(testing_support::TestEngine::Options options = {}) : MenuSession(std::move(options)) {
    // Points the internet check at this machine, so that being online does not depend on an
    // outside network.
    engine::PlayerPrefs::SetString(game::InternetChecker::kProbeHostKey, "localhost");
    panel = MoreGamesPanelController::Instance();
  }
  MoreGamesDataDownloader& downloader() { return *panel->dataDownloader; }
  std::string Path() const { return "/android_vrel"; }
  // Counts requests for the list only, leaving out other paths on the same stub such as pictures.
  std::size_t Requests() {
    std::size_t n = 0;
    for (const auto& seen : stub.Seen()) n += seen.path == Path();
    return n;
  }
  // Looks at the parent of the text, because that is the object whose visibility decides whether
  // the player sees the line.
  bool LineShows() {
    return panel->noInternetConnection && panel->noInternetConnection->gameObject().transform().parent()->gameObject().activeInHierarchy();
  }
  std::string Line() { return panel->noInternetConnection->text(); }
  bool Spinning() { return panel->loadingAnimation->activeInHierarchy(); }
};

TEST(MoreGamesPanelTest, AListIsAskedForOnceAndFillsTheTilesWithTheirLinksAndPictures) {
  MoreGamesSession s;
  // Three games for the three kinds of tile: one with a download link, one with only a trailer,
  // and one with neither. The header picture is 40 by 10 and the first game's is 192 by 108, which
  // gives the ratios checked further down.
  const std::string list = R"({"header":{"header-title":"More jelly fun","image-data":")" + PngBase64(40, 10) +
                           R"("},"games":[{"name":"Blob Golf","description":"Putt the jelly.","download-link":"https://s.example/golf","image-data":")" +
                           PngBase64(192, 108) + R"("},{"name":"Trailer only","trailer-link":"https://v.example/t"},{"name":"Nothing"}]})";
  s.stub.Answer(s.Path(), {200, list});
  s.stub.Serve(ServiceHosts::kMoreGames);
  s.panel->Show();
  // Right after showing, the panel cannot be closed yet.
  EXPECT_FALSE(s.panel->activeQuitButton);
  ASSERT_TRUE(StepUntil(s.t, [&] { return s.panel->isSuccessDataDownloaded(); }));
  ASSERT_EQ(s.Requests(), 1u);
  EXPECT_EQ(s.stub.Seen()[0].method, "GET");
  ASSERT_EQ(s.panel->gameBoxList.size(), 3u);
  EXPECT_FALSE(s.Spinning());
  GameBox& golf = *s.panel->gameBoxList[0];
  EXPECT_EQ(golf.gameName->text(), "Blob Golf");
  EXPECT_EQ(golf.gameObject().name(), "Game Box 0");
  EXPECT_TRUE(golf.installButton->gameObject().activeSelf());
  EXPECT_FALSE(golf.trailerButton->gameObject().activeSelf());
  // The link had no "?" and no id, so both the id and the tracking text were added when the list
  // was read.
  EXPECT_EQ(s.downloader().gameBoxDataList[0].downloadLink,
            std::string("https://s.example/golf?id=") + MoreGamesDataDownloader::kAppId + "&" + kTracking);
  GameBox& trailer = *s.panel->gameBoxList[1];
  EXPECT_FALSE(trailer.installButton->gameObject().activeSelf());
  EXPECT_TRUE(trailer.trailerButton->gameObject().activeSelf());
  GameBox& nothing = *s.panel->gameBoxList[2];
  EXPECT_FALSE(nothing.installButton->gameObject().activeSelf());
  EXPECT_FALSE(nothing.trailerButton->gameObject().activeSelf());
  // Pictures: the ratio is the true one, not a whole number.
  ASSERT_TRUE(StepUntil(s.t, [&] { return golf.gameImage->texture != nullptr; }));
  // 192 / 108 is about 1.78; an integer division would give 1.
  EXPECT_FLOAT_EQ(golf.gameImage->gameObject().GetComponent<engine::ui::AspectRatioFitter>()->aspectRatio, 192.0f / 108.0f);
  EXPECT_FLOAT_EQ(s.panel->headerImage->gameObject().GetComponent<engine::ui::AspectRatioFitter>()->aspectRatio, 4.0f);
  // The header has a picture, so its text is switched off.
  EXPECT_FALSE(s.panel->headerText->gameObject().activeSelf());

  // The close action unlocks 2 s after the tiles begin to come in.
  s.panel->Hide();
  EXPECT_TRUE(s.panel->IsShowPanel());
  // Three seconds at 60 frames a second, safely past the 2 s lock.
  s.t.Step(60 * 3);
  EXPECT_TRUE(s.panel->activeQuitButton);
  s.panel->Hide();
  EXPECT_FALSE(s.panel->IsShowPanel());
  // A second showing asks for nothing and builds nothing new.
  s.panel->Show();
  s.t.Step(5);
  EXPECT_EQ(s.Requests(), 1u);
  EXPECT_EQ(s.panel->gameBoxList.size(), 3u);
}

TEST(MoreGamesPanelTest, EveryAnswerThatIsNoListLetsThePlayerLeave) {
  struct Case {
    const char* name;
    std::optional<Stub::Reply> reply;  // none: no address
    bool retried;
  };
  // A failed request or a missing address counts as a try and leaves `downloadCount` at 1. A reply
  // with status 200 whose body is no usable list is final, and the count stays at 0.
  const std::vector<Case> cases = {
      {"server error", Stub::Reply{500, "{}"}, true},
      {"not json", Stub::Reply{200, "<html>"}, false},
      {"no header", Stub::Reply{200, R"({"games":[{"name":"A"}]})"}, false},
      {"no address", std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MoreGamesSession s;
    if (c.reply) {
      s.stub.Answer(s.Path(), *c.reply);
      s.stub.Serve(ServiceHosts::kMoreGames);
    }
    s.panel->Show();
    ASSERT_TRUE(StepUntil(s.t, [&] { return s.LineShows(); }));
    // Whatever went wrong, the way out is open as soon as the message shows, without the wait that
    // follows a good list.
    EXPECT_TRUE(s.panel->activeQuitButton);
    EXPECT_EQ(s.Line(), game::LocalizationManager::Instance()->GetString("ID_MOREGAMES_FAILED"));
    EXPECT_EQ(s.downloader().downloadCount, c.retried ? 1 : 0);
    s.panel->Hide();
    EXPECT_FALSE(s.panel->IsShowPanel());
  }
}

TEST(MoreGamesPanelTest, AFailingListIsTriedFiveTimesTenSecondsApart) {
  MoreGamesSession s;
  s.stub.Answer(s.Path(), {503, ""});
  s.stub.Serve(ServiceHosts::kMoreGames);
  // Starts the download without showing the panel, so the retries are seen to run on their own.
  s.panel->StartDataDownload();
  for (std::size_t attempt = 1; attempt <= 5; ++attempt) {
    ASSERT_TRUE(StepUntil(s.t, [&] { return s.downloader().downloadCount == static_cast<int>(attempt); }, 30));
    EXPECT_EQ(s.Requests(), attempt);
    // Nine seconds of frames, just short of the 10 s pause, so a retry that came early would raise
    // the count.
    s.t.Step(60 * 9);
    EXPECT_EQ(s.Requests(), attempt) << "no retry before 10 s";
  }
  // Another 30 s after the fifth try, long enough for several more if the limit did not hold.
  s.t.Step(60 * 30);
  EXPECT_EQ(s.Requests(), 5u);
}

TEST(MoreGamesPanelTest, ABadEmbeddedPictureIsFetchedFromItsAddressAndOnlyFromTheWeb) {
  MoreGamesSession s;
  const auto png = engine::EncodePng(engine::Image(30, 20));
  s.stub.Answer("/pic.png", {200, std::string(png.begin(), png.end())});
  s.stub.Serve(ServiceHosts::kMoreGames);
  // Read after `Serve`, which stores the stub's address under this key. The picture link in the
  // list is built from it.
  const std::string host = engine::PlayerPrefs::GetString(ServiceHosts::kMoreGames, "");
  // A has an unreadable embedded picture and a web address to fall back on. B has only an ftp
  // address, which must not be fetched.
  s.stub.Answer(s.Path(), {200, R"({"header":{},"games":[{"name":"A","image-data":"!!","image-link":")" + host +
                                    R"(/pic.png"},{"name":"B","image-link":"ftp://x/pic.png"}]})"});
  s.panel->Show();
  ASSERT_TRUE(StepUntil(s.t, [&] { return s.panel->gameBoxList.size() == 2 && s.panel->gameBoxList[0]->gameImage->texture; }));
  // Further frames in which a repeated or wrong picture request would still show up in the counts.
  s.t.Step(10);
  std::size_t pictures = 0;
  for (const auto& seen : s.stub.Seen()) pictures += seen.path == "/pic.png";
  EXPECT_EQ(pictures, 1u);
  EXPECT_EQ(s.panel->gameBoxList[0]->gameImage->texture->width(), 30);
  EXPECT_EQ(s.panel->gameBoxList[1]->gameImage->texture, nullptr);
}

TEST(MoreGamesPanelTest, OfflineTheNoConnectionLineShowsAndNothingIsAsked) {
  MoreGamesSession s;
  // An address is set, so the missing requests below come from being offline and not from having
  // nowhere to ask.
  s.stub.Serve(ServiceHosts::kMoreGames);
  // A switch for the whole process, so the test turns it off again at its end.
  engine::Reachability::SetForceOffline(true);
  s.panel->Show();
  EXPECT_FALSE(s.LineShows()) << "the answer comes on a later frame";
  ASSERT_TRUE(StepUntil(s.t, [&] { return s.LineShows(); }));
  EXPECT_EQ(s.Line(), game::LocalizationManager::Instance()->GetString("ID_MOREGAMES_NO_INTERNET"));
  EXPECT_TRUE(s.panel->activeQuitButton);
  // Counts requests on every path, not only those for the list.
  EXPECT_EQ(s.stub.SeenCount(), 0u);
  engine::Reachability::SetForceOffline(false);
}

TEST(MoreGamesPanelTest, TheBackKeyHidesItAndTheCamerasGetTheirViewsBack) {
  MoreGamesSession s;
  engine::Camera* camera = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
  // Four different values, none of them a usual default, so a view that was merely reset would be
  // noticed.
  camera->SetRect({0.1f, 0.2f, 0.5f, 0.6f});
  int hidden = 0;
  auto connection = s.panel->hidePanelEvent().Add([&] { ++hidden; });
  // Being offline is the short way to an unlocked panel, since no list has to be served.
  engine::Reachability::SetForceOffline(true);
  s.panel->Show();
  // While the panel is shown, the camera's view is shrunk to almost nothing.
  EXPECT_LT(camera->rect().width, 0.01f);
  // Closing is refused while the panel is locked, so the key is pressed only after the unlock.
  ASSERT_TRUE(StepUntil(s.t, [&] { return s.panel->activeQuitButton; }));
  s.t.PressKey(engine::KeyCode::Escape);
  s.t.Step();
  EXPECT_FALSE(s.panel->IsShowPanel());
  // The event must come once for one closing, even though the key and the panel's own hiding both
  // take part.
  EXPECT_EQ(hidden, 1);
  EXPECT_FLOAT_EQ(camera->rect().width, 0.5f);
  EXPECT_FLOAT_EQ(camera->rect().y, 0.2f);
  engine::Reachability::SetForceOffline(false);
}

}  // namespace
