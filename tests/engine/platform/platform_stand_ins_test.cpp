/*
 * Exercises the desktop versions of the phone services: sharing, gallery, notifications, QR
 * camera, web links and device facts. Their effects are files under the engine's data directory
 * and lines in its log, so the tests call a service, step the engine where work happens per frame,
 * then read both back. The fixture gives each test its own engine and a wall clock that is moved
 * by hand, which makes file names and due times exact. Tests about restarts build the service or
 * the engine twice over one directory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/codec/image.h"
#include "engine/codec/qr_code.h"
#include "engine/platform/device_info.h"
#include "engine/platform/platform_system.h"
#include "engine/storage/player_prefs.h"
#include "support/net_steps.h"
#include "support/test_engine.h"

namespace {

using testing_support::StepUntil;
namespace fs = std::filesystem;

// Opens in binary so that PNG bytes come back unchanged. A file that cannot be opened reads as an
// empty string, which makes the comparison or parse that follows fail.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PlatformTest : public ::testing::Test {
 protected:
  // Installed once the engine t exists. From here wall time moves when a test calls Advance, not
  // as frames are stepped.
  void SetUp() override { engine::PlatformSystem::Current().SetWallClock(clock); }

  testing_support::TestEngine t;
  std::shared_ptr<engine::ManualWallClock> clock = std::make_shared<engine::ManualWallClock>(1767225600000);  // 2026-01-01
};

TEST_F(PlatformTest, SharesLandUnderSharedWithNamesTheAppMakesAndAreLogged) {
  auto& share = engine::ShareSheet::Current();
  auto text = share.ShareText("My level!");
  engine::Image image(4, 3);
  // One odd pixel in a picture of unequal sides makes swapped rows, columns or channels show in
  // the comparison after decoding.
  image.Pixel(2, 1)[1] = 99;
  auto picture = share.ShareImage(image, "look");
  // A source file with a hostile name: only its extension survives.
  fs::path hostile = t.dataDir() / "a b;rm -rf ..png";
  // The temporary stream closes at the end of this statement, so the bytes are on disk before
  // ShareFile reads them.
  std::ofstream(hostile) << "bytes";
  auto copy = share.ShareFile(hostile);
  EXPECT_FALSE(share.ShareFile(t.dataDir() / "missing.png"));

  ASSERT_TRUE(text && picture && copy);
  // The clock stands still, so the time stamp is the same for all three and the last number keeps
  // names apart. It counts within an extension: the text and the picture both get 1, and the
  // copied PNG gets 2 because 1 is taken.
  EXPECT_EQ(text->filename(), "share-20260101-000000-1.txt");
  EXPECT_EQ(picture->filename(), "share-20260101-000000-1.png");
  EXPECT_EQ(copy->filename(), "share-20260101-000000-2.png");
  for (const auto& file : {*text, *picture, *copy}) {
    EXPECT_EQ(file.parent_path(), t.dataDir() / "shared");
    EXPECT_TRUE(t.LogContains("Share sheet: shared " + file.string())) << file;
  }
  EXPECT_EQ(ReadText(*text), "My level!");
  // The caption lies beside the picture under its whole name plus .txt, so it cannot collide with
  // the shared text, which has the same stem.
  EXPECT_EQ(ReadText(fs::path(picture->string() + ".txt")), "look");
  EXPECT_EQ(ReadText(*copy), "bytes");
  auto bytes = ReadText(*picture);
  auto back = engine::DecodeImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, image.rgba);
}

TEST_F(PlatformTest, TheGallerySavesPngPicturesUnderGallery) {
  engine::Image image(2, 2);
  image.Pixel(0, 0)[0] = 7;
  image.Pixel(0, 0)[3] = 255;
  auto file = engine::GallerySaver::Current().SaveImage(image);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->parent_path(), t.dataDir() / "gallery");
  EXPECT_EQ(file->extension(), ".png");
  auto bytes = ReadText(*file);
  auto back = engine::DecodeImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, image.rgba);
  EXPECT_TRUE(t.LogContains("Gallery: saved " + file->string()));
}

TEST_F(PlatformTest, NotificationsAreKeptInAFileAndLoggedWhenTheyFallDue) {
  auto& n = engine::LocalNotifications::Current();
  int reminder = n.ScheduleIn(8 * 3600, "Title", "Come back", 6, {1, 0.3f, 0.15f, 1});
  int welcome = n.ScheduleIn(20 * 3600, "Title", "Welcome");
  int soon = n.ScheduleIn(60, "Title", "Test");
  // Ids count up from 1 in the order of the calls, not in the order of the due times.
  EXPECT_EQ((std::vector<int>{reminder, welcome, soon}), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(n.Cancel(soon));
  // A second cancel finds nothing and says so.
  EXPECT_FALSE(n.Cancel(soon));

  auto json = nlohmann::json::parse(ReadText(t.dataDir() / "notifications.json"));
  // Cancelling rewrites the file at once: three were scheduled and two are left, with no frame
  // stepped in between.
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(json[0]["text"], "Come back");
  // Delays are given in seconds but stored as an absolute time in milliseconds, here the clock's
  // start plus 28,800,000.
  EXPECT_EQ(json[0]["fireTime"], 1767225600000 + 8 * 3600 * 1000LL);
  EXPECT_EQ(json[0]["smallIcon"], 6);
  EXPECT_EQ(json[1]["text"], "Welcome");

  // Game time does not move them; the wall clock does.
  t.StepSeconds(2);
  // One second short of the due time. The next Advance lands exactly on it, which shows that a
  // notification fires when the time is reached, not only once it is past.
  clock->Advance(8 * 3600 - 1);
  t.Step();
  EXPECT_FALSE(t.LogContains("Notification:"));
  clock->Advance(1);
  t.Step();
  EXPECT_TRUE(t.LogContains("Notification: Title: Come back"));
  EXPECT_FALSE(t.LogContains("Welcome"));
  // This one would have been due after 60 seconds, so its absence shows that the cancel held.
  EXPECT_FALSE(t.LogContains("Test"));
  ASSERT_EQ(n.Pending().size(), 1u);
  EXPECT_EQ(n.Pending()[0].id, welcome);
  // A notification that has fired leaves the file too, so a restart would not show it again.
  EXPECT_EQ(nlohmann::json::parse(ReadText(t.dataDir() / "notifications.json")).size(), 1u);
}

TEST(LocalNotificationsTest, TheScheduleSurvivesARestartAndCancelAllEmptiesIt) {
  auto dir = testing_support::MakeTempDir("vrel-notifications");
  auto clock = std::make_shared<engine::ManualWallClock>();
  {
    // The inner scope ends this object before the next one is built, so what the second knows can
    // only come from the file.
    engine::LocalNotifications n(dir / "notifications.json", clock);
    n.ScheduleIn(100, "T", "later");
    n.ScheduleIn(10, "T", "sooner");
  }
  engine::LocalNotifications again(dir / "notifications.json", clock);
  auto pending = again.Pending();
  ASSERT_EQ(pending.size(), 2u);
  // It was scheduled second but is due first: pending entries are ordered by due time.
  EXPECT_EQ(pending[0].text, "sooner");
  EXPECT_EQ(again.ScheduleIn(1, "T", "third"), 3);  // ids go on where they were
  again.CancelAll();
  EXPECT_TRUE(engine::LocalNotifications(dir / "notifications.json", clock).Pending().empty());

  std::ofstream(dir / "notifications.json") << "{ damaged";
  // A file that does not parse counts as an empty schedule instead of throwing out of the
  // constructor.
  EXPECT_TRUE(engine::LocalNotifications(dir / "notifications.json", clock).Pending().empty());
  fs::remove_all(dir);
}

TEST_F(PlatformTest, TheQrReaderDecodesTheCameraPictureFromTheSettingAndFromADroppedFile) {
  auto first = t.dataDir() / "first.png";
  auto second = t.dataDir() / "second.png";
  ASSERT_TRUE(engine::WritePngFile(engine::QrCode::Encode("http://host:1200/get\n42"), first.string()));
  ASSERT_TRUE(engine::WritePngFile(engine::QrCode::Encode("second code"), second.string()));
  // The setting names the picture the camera preview will show, so it is written before Start
  // turns the preview on.
  engine::PlayerPrefs::SetString(engine::CameraPreview::kImageFileKey, first.string());

  auto& reader = engine::QrReader::Current();
  std::vector<std::string> texts;
  engine::ScopedConnection c = reader.onDecoded().Add([&](const std::string& text) { texts.push_back(text); });
  reader.Start();
  EXPECT_TRUE(engine::CameraPreview::Current().isPlaying());
  EXPECT_TRUE(engine::CameraPreview::Current().isRearCamera());
  // Decoding may take more than one frame, so the test steps until the text arrives instead of
  // counting frames.
  ASSERT_TRUE(StepUntil(t, [&] { return texts.size() == 1; }));
  t.Step(5);  // the same frame is read once
  EXPECT_EQ(texts.size(), 1u);

  SDL_Event drop{};
  drop.type = SDL_DROPFILE;
  // SDL gives the receiver of a drop event a name on SDL's own heap, to be released with SDL_free,
  // so the event built here does the same.
  drop.drop.file = SDL_strdup(second.c_str());
  engine::PlatformSystem::Current().OnEvent(drop);
  ASSERT_TRUE(StepUntil(t, [&] { return texts.size() == 2; }));
  EXPECT_EQ(texts, (std::vector<std::string>{"http://host:1200/get\n42", "second code"}));

  reader.Stop();
  drop.drop.file = SDL_strdup(first.c_str());
  engine::PlatformSystem::Current().OnEvent(drop);
  // The preview still takes the dropped picture after Stop, as its frame number shows. Waiting for
  // it means the silence checked below comes from the reader and not from a picture yet to load.
  ASSERT_TRUE(StepUntil(t, [&] { return engine::CameraPreview::Current().frameNumber() == 3; }));
  t.Step(5);
  EXPECT_EQ(texts.size(), 2u);  // not reading: nothing reported
}

TEST_F(PlatformTest, OnlyWebAddressesAreOpenedAndHeadlessRunsOnlyLogThem) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://example.com/privacy", true}, {"HTTP://example.com", true},    {"market://details?id=x", false},
      {"file:///etc/passwd", false},         {"https://a b", false},          {"javascript:alert(1)", false},
      {"https://", false},                   {"http://x\n--help", false},     {"; rm -rf ~", false},
  };
  // True means the address was accepted, even when it is only logged. The scheme is matched
  // without regard to case, but it is not enough alone: a missing host, a space or a line break
  // also refuses the address.
  for (const auto& c : cases) EXPECT_EQ(engine::UrlOpener::OpenURL(c.url), c.opened) << c.url;
  EXPECT_TRUE(t.LogContains("Open URL: https://example.com/privacy"));
  EXPECT_TRUE(t.LogContains("Open URL: refused 'file:///etc/passwd'"));
}

TEST(DeviceInfoTest, TheLanguageComesFromTheLocaleName) {
  struct Case {
    const char* locale;
    const char* language;
  } cases[] = {
      {"zh_CN.UTF-8", "zh-Hans"}, {"zh_SG", "zh-Hans"}, {"zh", "zh-Hans"},       {"zh_TW.UTF-8", "zh-Hant"},
      {"zh_HK", "zh-Hant"},       {"en_US.UTF-8", "en"}, {"hu_HU.UTF-8@euro", "hu"}, {"C", "en"},
      {"POSIX", "en"},            {"", "en"},           {"DE_de", "de"},
  };
  // The encoding after the dot and the modifier after @ are dropped, and the language is lowered,
  // so DE_de gives de. Chinese is split by region: TW and HK give zh-Hant, while CN, SG or no
  // region give zh-Hans. C, POSIX and an empty name fall back to en.
  for (const auto& c : cases) EXPECT_EQ(engine::DeviceInfo::LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST(DeviceInfoTest, TheDeviceIdIsMadeOnceAndKeptAcrossRuns) {
  auto dir = testing_support::MakeTempDir("vrel-device");
  std::string id;
  {
    testing_support::TestEngine t({.dataDir = dir});
    id = engine::DeviceInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(engine::DeviceInfo::deviceUniqueIdentifier(), id);
    engine::DeviceInfo::SetKeepScreenAwake(true);
  }
  {
    testing_support::TestEngine t({.dataDir = dir});
    // A new engine over the same directory has to find the stored id; a freshly made one would
    // differ.
    EXPECT_EQ(engine::DeviceInfo::deviceUniqueIdentifier(), id);
  }
  fs::remove_all(dir);
}

}  // namespace
