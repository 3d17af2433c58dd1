// A level made with the text tool goes the whole way between two players
// through the real level server: one shares it, the other finds it in the
// top list, downloads it by its code, plays it to a win with a recorded
// input, rates it, and the top list ranks by the ratings.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "game/level/level_file.h"
#include "game/level/level_manager.h"
#include "game/online/level_lists.h"
#include "game/online/online_fixture.h"
#include "game/online/online_level_rules.h"
#include "game/run/jump_record.h"
#include "level_bot/level_run.h"
#include "level_text/level_text_format.h"
#include "support/level_server_process.h"

namespace {

using game::MapDataStruct;
using game::OnlineLevelManager;
using online_testing::Bytes;

// Two spikes on the floor: the blob runs onto the first unless it jumps.
constexpr const char* kSpikesText =
    "music 0\n"
    "color 0\n"
    "finish 30 1\n"
    "grid\n"
    "................................\n"
    "................................\n"
    "................................\n"
    "................................\n"
    "................................\n"
    "................................\n"
    "..........^..........^..........\n"
    "################################\n";
// Found by tools/level_bot for the level above; a change to the blob's
// run that breaks it needs a new one from the bot.
constexpr const char* kSpikesRecord = "106-114 271-279";
constexpr const char* kSpikesName = "Spike Steps";

Bytes TextLevel(const char* text) {
  std::string error;
  const auto level = tools::LevelTextFormat::Parse(text, &error);
  EXPECT_TRUE(level) << error;
  if (!level) return {};
  game::LevelHeader header;
  header.music = level->music;
  header.color = level->color;
  header.finalPointX = level->finalPointX;
  header.finalPointY = level->finalPointY;
  return game::LevelFile::Write(header, level->atlas);
}

// One player's game on its own data folder; the game started again on the
// same folder is a new one of these.
struct Player {
  explicit Player(const std::filesystem::path& data, const char* nickname) : session({.dataDir = data}) {
    EXPECT_TRUE(session.profile->Load());
    session.data().SetNickName(nickname);
  }
  template <class Done>
  bool StepUntil(Done done) {
    return testing_support::StepUntil(session.t, done, 15);
  }
  // Starts the client and waits for its first answers (the lists and the
  // day's ratings, which bring the player's token).
  OnlineLevelManager* Online(const testing_support::LevelServerProcess& server) {
    client = online_testing::StartClient(server.port(), server.uploadPort());
    EXPECT_TRUE(online_testing::Settle(session.t, client));
    return client;
  }
  // The top list as the client fetched it when it woke.
  std::vector<std::string> TopCodes() {
    std::vector<std::string> codes;
    for (const MapDataStruct& level : client->TopLevels()) codes.push_back(level._id);
    return codes;
  }

  player_testing::PlayerSession session;
  OnlineLevelManager* client = nullptr;
};

class OnlineLevelPlayTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ::setenv("no_proxy", "127.0.0.1,localhost", 1); }

  testing_support::TempDir root{"vrel-online-play"};
  std::filesystem::path maker = online_testing::MadeFolder(root / "maker");
  std::filesystem::path player = online_testing::MadeFolder(root / "player");
  std::filesystem::path database = root / "levels.sqlite";
};

TEST_F(OnlineLevelPlayTest, ALevelFromTheTextToolIsSharedDownloadedByItsCodeWonRatedAndRanked) {
  testing_support::LevelServerProcess server(database);
  ASSERT_TRUE(server.running()) << server.firstLine();
  const Bytes spikes = TextLevel(kSpikesText);
  ASSERT_FALSE(spikes.empty());
  const auto record = game::JumpRecord::Parse(kSpikesRecord);
  ASSERT_TRUE(record);

  // The maker shares the text tool's level and two more of its own.
  std::vector<std::string> shared;
  {
    Player a(maker, "Maker");
    const std::vector<std::pair<std::string, Bytes>> levels = {
        {kSpikesName, spikes}, {"Flat One", online_testing::LevelFileBytes(1)}, {"Flat Two", online_testing::LevelFileBytes(2)}};
    OnlineLevelManager* client = a.Online(server);
    std::vector<bool> uploaded;
    for (const auto& [name, bytes] : levels) {
      ASSERT_TRUE(engine::AtomicFile::Write(maker / (name + ".bytes"), bytes));
      const auto code = client->UploadLevelDataByNames(name, "", [&](bool ok, const std::string&) { uploaded.push_back(ok); });
      ASSERT_TRUE(code) << name;
      EXPECT_EQ(code, game::OnlineLevelRules::LevelCode(name, bytes));
      shared.push_back(*code);
    }
    ASSERT_TRUE(online_testing::Settle(a.session.t, client));
    EXPECT_EQ(uploaded, std::vector<bool>(3, true));
  }
  const std::string spikesCode = shared[0];

  // The other player finds it in the top list, unrated levels by their codes,
  // and downloads it by its code into the downloaded levels.
  std::vector<std::string> unrated = shared;
  std::sort(unrated.begin(), unrated.end());
  std::optional<Bytes> downloaded;
  {
    Player b(player, "Player");
    b.Online(server);
    ASSERT_EQ(b.TopCodes(), unrated);
    const auto listed = std::find_if(b.client->TopLevels().begin(), b.client->TopLevels().end(),
                                     [&](const MapDataStruct& m) { return m._id == spikesCode; });
    ASSERT_NE(listed, b.client->TopLevels().end());
    EXPECT_EQ(listed->name, kSpikesName);
    EXPECT_EQ(listed->by, "Maker");
    std::vector<bool> results;
    b.client->DownloadOnlineLevel(*listed, [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(b.StepUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    const auto mine = game::LevelLists::DownloadedLevels(player);
    ASSERT_TRUE(std::any_of(mine.begin(), mine.end(), [&](const MapDataStruct& m) {
      return m.name == kSpikesName && m._id == spikesCode;
    }));
    downloaded = engine::AtomicFile::Read(player / (std::string(kSpikesName) + ";" + spikesCode + ".bytes"), 1u << 20);
    ASSERT_TRUE(downloaded);
    EXPECT_EQ(*downloaded, spikes);
  }

  // Played as the game plays a downloaded level, from the data folder under
  // its name and code: standing still it dies, the record wins.
  {
    tools::LevelRun run({.name = std::string(kSpikesName) + ";" + spikesCode, .number = -1, .world = -1});
    ASSERT_TRUE(engine::AtomicFile::Write(game::LevelManager::LevelPath() + run.level().ActualLevel().levelName + ".bytes",
                                          *downloaded));
    ASSERT_TRUE(run.level().LoadLevel(run.level().ActualLevel().levelName, true));
    EXPECT_FALSE(run.Play(game::JumpRecord()).won);
    const tools::RunOutcome won = run.Play(*record);
    EXPECT_TRUE(won.won) << "the record got " << won.percent << "% of the way; tools/level_bot finds a new one";
  }

  // The game again on the player's folder: the won level rated best, the
  // maker's two others below it, the lower code lowest, so that the list
  // turns from the codes' order to the ratings'.
  const std::string hi = std::max(shared[1], shared[2]);
  const std::string lo = std::min(shared[1], shared[2]);
  {
    Player b(player, "Player");
    b.session.data().lastUploadTimestamp -= 25 * game::TimeManager::TicksPerHour;
    ASSERT_TRUE(OnlineLevelManager::RateLevel(spikesCode, 5));
    ASSERT_TRUE(OnlineLevelManager::RateLevel(lo, 1));
    ASSERT_TRUE(OnlineLevelManager::RateLevel(hi, 3));
    // The first frame sends the day's ratings.
    b.Online(server);
    EXPECT_EQ(b.session.data().ratedLevels, "");
  }
  // A client keeps the lists of its run; the maker's next game fetches them
  // in the ratings' order.
  {
    Player a(maker, "Maker");
    a.Online(server);
    EXPECT_EQ(a.TopCodes(), (std::vector<std::string>{spikesCode, hi, lo}));
    ASSERT_FALSE(a.client->TopLevels().empty());
    EXPECT_EQ(a.client->TopLevels()[0].score, 5);
    EXPECT_EQ(a.client->TopLevels()[0].ttl, 1);
  }
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
