// The online client against the real level server, started as its own
// process on free loopback ports with a fresh database.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/game_content.h"
#include "game/menus/main_menu_panel_controller.h"
#include "game/online/online_fixture.h"
#include "game/online/level_editor_item.h"
#include "game/online/online_level_rules.h"
#include "game/online/upload_level.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "engine/storage/player_prefs.h"
#include "support/level_server_process.h"

namespace {

using game::OnlineLevelManager;
using game::OnlineLevelRules;
using online_testing::Bytes;

class OnlineLevelPeerTest : public online_testing::OnlineTest {
 protected:
  testing_support::TempDir server{"vrel-level-server"};
  std::filesystem::path database = server / "levels.sqlite";
};

TEST_F(OnlineLevelPeerTest, AnUploadedLevelIsListedDownloadedRatedAndFoundAgainAfterARestart) {
  auto peer = std::make_unique<testing_support::LevelServerProcess>(database);
  ASSERT_TRUE(peer->running()) << peer->firstLine();
  const Bytes own = WriteOwnLevel("My Level");

  // Waking asks for the lists (none yet); the first frame fetches a token.
  OnlineLevelManager* client = StartClient(peer->port(), peer->uploadPort());
  ASSERT_TRUE(StepUntil([&] { return !session.data().once.empty(); }));
  const std::string token = session.data().once;

  std::vector<std::pair<bool, std::string>> uploaded;
  auto code = client->UploadLevelDataByNames(
      "My Level", "", [&](bool ok, const std::string& text) { uploaded.emplace_back(ok, text); });
  ASSERT_TRUE(code);
  // The code is the one of the file's bytes, which the server checks too.
  EXPECT_EQ(code, OnlineLevelRules::LevelCode("My Level", own));
  ASSERT_TRUE(StepUntil([&] { return !uploaded.empty(); }));
  ASSERT_TRUE(uploaded[0].first) << uploaded[0].second;
  EXPECT_EQ(uploaded[0].second, "ok") << "the message, without the token";

  std::vector<bool> fetched;
  client->GetLevels([&](bool ok) { fetched.push_back(ok); });
  ASSERT_TRUE(StepUntil([&] { return !fetched.empty(); }));
  ASSERT_EQ(fetched, std::vector<bool>{true});
  ASSERT_EQ(client->TopLevels().size(), 1u);
  const game::MapDataStruct listed = client->TopLevels()[0];
  EXPECT_EQ(listed._id, *code);
  EXPECT_EQ(listed.name, "My Level");
  EXPECT_EQ(listed.by, "Tester");
  // The day's best, stored at once, is the same level.
  const std::string downloadedFile = "My Level;" + *code + ".bytes";
  ASSERT_EQ(client->DailyBestLevels().size(), 1u);
  EXPECT_EQ(ReadData(downloadedFile), own);

  // Downloaded by its code into the data folder.
  std::filesystem::remove(data / downloadedFile);
  std::vector<bool> downloaded;
  client->DownloadOnlineLevel(listed, [&](bool ok) { downloaded.push_back(ok); });
  ASSERT_TRUE(StepUntil([&] { return !downloaded.empty(); }));
  EXPECT_EQ(downloaded, std::vector<bool>{true});
  EXPECT_EQ(ReadData(downloadedFile), own);
  EXPECT_TRUE(game::ProtectedPlayerPrefs::GetBool(*code + "_downloaded", false));
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetString(*code + "_by", ""), "Tester");

  // Rated, and the rating sent with the day's upload.
  ASSERT_TRUE(OnlineLevelManager::RateLevel(*code, 4));
  session.data().lastUploadTimestamp -= 25 * game::TimeManager::TicksPerHour;
  ASSERT_TRUE(client->UploadPlayedLevelsStat());
  ASSERT_TRUE(Settle(client));
  EXPECT_EQ(session.data().ratedLevels, "");
  EXPECT_EQ(session.data().once, token) << "the server knows the player again";

  // A restart on the same ports and database keeps the level and its rating.
  const int port = peer->port(), uploadPort = peer->uploadPort();
  EXPECT_EQ(peer->Stop(), 0) << "a clean stop";
  peer = std::make_unique<testing_support::LevelServerProcess>(database, port, uploadPort);
  ASSERT_TRUE(peer->running()) << peer->firstLine();

  std::filesystem::remove(data / downloadedFile);
  std::vector<std::pair<bool, std::string>> scanned;
  client->DownloadLevel(*code, [&](bool ok, const std::string& text) { scanned.emplace_back(ok, text); });
  ASSERT_TRUE(StepUntil([&] { return !scanned.empty(); }));
  ASSERT_TRUE(scanned[0].first) << scanned[0].second;
  EXPECT_EQ(ReadData(downloadedFile), own);

  // A new client's lists show the level with its one rating.
  engine::Destroy(&client->gameObject());
  session.t.Step();
  client = StartClient(port, uploadPort);
  ASSERT_TRUE(StepUntil([&] { return !client->TopLevels().empty(); }));
  EXPECT_EQ(client->TopLevels()[0]._id, *code);
  EXPECT_EQ(client->TopLevels()[0].score, 4);
  EXPECT_EQ(client->TopLevels()[0].ttl, 1);
  ASSERT_TRUE(Settle(client));
  ExpectNothingOutsideTheDataFolder();
  EXPECT_EQ(peer->Stop(), 0);
}

// Nothing is sent for a file that is no level or names none; a nickname too
// long to share goes up as "Unknown".
TEST_F(OnlineLevelPeerTest, OnlyALevelFileIsUploadedAndUnderANameTheServerTakes) {
  testing_support::LevelServerProcess peer(database);
  ASSERT_TRUE(peer.running()) << peer.firstLine();
  OnlineLevelManager* client = StartClient(peer.port(), peer.uploadPort());
  ASSERT_TRUE(Settle(client));

  ASSERT_TRUE(engine::AtomicFile::Write(data / "Broken.bytes", Bytes(300, 1)));
  EXPECT_FALSE(client->UploadLevelDataByNames("Broken", "", {}));
  EXPECT_FALSE(client->UploadLevelDataByNames("Missing", "", {}));
  EXPECT_FALSE(client->UploadLevelDataByNames("../settings", "", {}));

  session.data().SetNickName(std::string(100, 'n'));
  WriteOwnLevel("Fine");
  std::vector<bool> results;
  ASSERT_TRUE(client->UploadLevelDataByNames("Fine", "", [&](bool ok, const std::string&) { results.push_back(ok); }));
  std::vector<std::string> none;
  EXPECT_FALSE(client->UploadLevelDataByID(none));
  ASSERT_TRUE(Settle(client));
  EXPECT_EQ(results, std::vector<bool>{true});
  client->GetLevels({});
  ASSERT_TRUE(Settle(client));
  ASSERT_EQ(client->TopLevels().size(), 1u);
  EXPECT_EQ(client->TopLevels()[0].by, "Unknown");
  EXPECT_EQ(peer.Stop(), 0);
}

// The developer scene lists the own level files only, and each row's upload
// control sends its level under the author "Unknown".
TEST_F(OnlineLevelPeerTest, TheUploadSceneListsOwnLevelsAndUploadsEachAsUnknown) {
  testing_support::LevelServerProcess peer(database);
  ASSERT_TRUE(peer.running()) << peer.firstLine();
  OnlineLevelManager* client = StartClient(peer.port(), peer.uploadPort());
  ASSERT_TRUE(Settle(client));
  WriteOwnLevel("Alpha", 1);
  WriteOwnLevel("Beta", 2);
  const Bytes shared = online_testing::LevelFileBytes(3);
  ASSERT_TRUE(engine::AtomicFile::Write(data / ("Gamma;" + online_testing::SharedLevel("Gamma", shared)._id + ".bytes"), shared));
  WriteOwnLevel("Delta AUTOSAVE", 4);

  game::UploadLevel::RegisterScene({});
  session.t.LoadScene(game::UploadLevel::kSceneName);
  session.t.Step(2);
  auto* scene = engine::FindObjectOfType<game::UploadLevel>();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(OnlineLevelManager::Instance(), client) << "the client lives on across the load";
  EXPECT_EQ(session.data().NickName(), "Unknown");
  std::vector<std::string> rows;
  for (engine::Transform* row : scene->container->transform().children()) {
    rows.push_back(row->gameObject().name());
    row->Find("Upload")->gameObject().GetComponent<engine::ui::Button>()->Press();
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Alpha", "Beta"}));
  ASSERT_TRUE(Settle(client));
  client->GetLevels({});
  ASSERT_TRUE(Settle(client));
  std::vector<std::pair<std::string, std::string>> listed;
  for (const game::MapDataStruct& m : client->TopLevels()) listed.emplace_back(m.name, m.by);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{{"Alpha", "Unknown"}, {"Beta", "Unknown"}}));
  EXPECT_EQ(peer.Stop(), 0);
}

// The menu's hub reads the game's one client: the online button lights when
// a fetch that ends after the hub opened brings a level.
TEST_F(OnlineLevelPeerTest, TheMainHubLightsItsOnlineButtonWhenTheClientsListsArrive) {
  testing_support::LevelServerProcess peer(database);
  ASSERT_TRUE(peer.running()) << peer.firstLine();
  WriteOwnLevel("Shared");
  OnlineLevelManager* client = StartClient(peer.port(), peer.uploadPort());
  ASSERT_TRUE(Settle(client));
  std::vector<bool> uploaded;
  ASSERT_TRUE(client->UploadLevelDataByNames("Shared", "", [&](bool ok, const std::string&) { uploaded.push_back(ok); }));
  ASSERT_TRUE(Settle(client));
  ASSERT_EQ(uploaded, std::vector<bool>{true});
  ASSERT_TRUE(client->TopLevels().empty()) << "fetched before the upload";

  game::RegisterGameContent();
  session.profile->firstLoad = false;
  session.profile->tutorialState = game::TutorailStates::end;
  engine::PlayerPrefs::SetInt("GDPR_ads_enable", 1);
  session.t.LoadScene("mainMenu");
  session.t.StepSeconds(1.5);
  ASSERT_EQ(OnlineLevelManager::Instance(), client) << "the menu keeps the one client";
  auto* hub = engine::FindObjectOfType<game::MainMenuPanelController>();
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(Settle(client));
  client->GetOnlineLevels();
  ASSERT_TRUE(Settle(client));
  session.t.Step(2);
  ASSERT_FALSE(client->TopLevels().empty());
  EXPECT_TRUE(hub->onlineButton->activeSelf());
  EXPECT_FALSE(hub->onlineDisable->activeSelf());
  EXPECT_EQ(peer.Stop(), 0);
}

}  // namespace
