/*
 * Drives the level server over real HTTP within the test process, with a database in a temporary
 * folder and a clock the fixture holds. Posts go to the upload port and gets to the read port, as
 * two separate clients. One test sends messages that must be refused and checks that none left a
 * level behind; the other follows one level from upload through download and rating to the top
 * lists.
 */
#include "level_server/level_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "engine/codec/base64.h"
#include "engine/codec/gzip.h"
#include "game/online/level_server_protocol.h"
#include "game/online/online_test_levels.h"
#include "level_server/sqlite_level_store.h"
#include "support/test_engine.h"

namespace {

using game::LevelServerProtocol;
using online_testing::Bytes;

// Wraps a single level in the JSON message of an upload, so that a test can spoil one field of the
// level and leave the message itself well formed.
std::string Upload(const game::MapDataStruct& m, const std::string& once = "") {
  return LevelServerProtocol::ToJson(game::LevelDescription{once, {{m._id, m.name, m.by, m.data}}});
}

class LevelServerTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    store = level_server::SqliteLevelStore::Open(dir / "levels.sqlite", error);
    ASSERT_TRUE(store) << error;
    // The server works on the store by reference and asks the lambda for the time, so both the
    // store and this fixture must outlive it. Port 0 takes any free port; the real numbers are
    // known only after Start, which is why the clients are made last.
    server = std::make_unique<level_server::LevelServer>(
        *store, level_server::LevelServerOptions{.port = 0, .uploadPort = 0}, [this] { return now; });
    ASSERT_TRUE(server->Start(error)) << error;
    reads = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    uploads = std::make_unique<httplib::Client>("127.0.0.1", server->uploadPort());
  }

  int PostStatus(const std::string& body) {
    auto res = uploads->Post("/", body, "application/json");
    // No answer at all gives -1, which matches no HTTP status a case expects.
    return res ? res->status : -1;
  }

  // Members are destroyed in reverse order, so the clients go first, then the server, then the
  // store it uses, and the folder with the database last.
  testing_support::TempDir dir{"vrel-level-server"};
  std::unique_ptr<level_server::SqliteLevelStore> store;
  std::unique_ptr<level_server::LevelServer> server;
  std::unique_ptr<httplib::Client> reads, uploads;
  // A hundred days in seconds, a fixed time that keeps the lists independent of the real date.
  std::int64_t now = 100 * 86400;
};

// What the game would refuse, the server refuses with an HTTP error, and
// keeps nothing of it.
TEST_F(LevelServerTest, RefusesWhatTheGameWouldRefuse) {
  const Bytes bytes = online_testing::LevelFileBytes();
  const game::MapDataStruct good = online_testing::SharedLevel("Mine", bytes);
  game::MapDataStruct otherCode = good;
  // The code is a proper one but belongs to other bytes, so the mismatch is the only thing to
  // refuse.
  otherCode._id = online_testing::SharedLevel("Mine", online_testing::LevelFileBytes(3))._id;
  const std::string kCode = good._id;
  // A body that is not a usable message expects 400, a readable message with unacceptable content
  // 422, and a body one byte over the limit 413. Dropping the first character of the code leaves
  // 39 digits, with the rest of that rating valid.
  struct Case {
    const char* what;
    std::string body;
    int status;
  } cases[] = {
      {"not JSON", "{\"once\":", 400},
      {"neither levels nor ratings", R"({"once":""})", 400},
      {"no level", R"({"once":"","storemap":[]})", 400},
      {"a level that does not read", Upload(online_testing::SharedLevel("Junk", engine::Gzip::Compress(Bytes(64, 1)))),
       422},
      {"a gzip bomb", Upload(online_testing::SharedLevel("Bomb", online_testing::GzipBomb())), 422},
      {"a code that is not its bytes'", Upload(otherCode), 422},
      {"a name with ../", Upload(online_testing::SharedLevel("../evil", bytes)), 422},
      {"an oversized body", std::string(LevelServerProtocol::MaxUploadBytes() + 1, ' '), 413},
      {"a rating the game never gives", R"({"once":"","stats":[{"_id":")" + kCode + R"(","score":9,"ttf":10}]})", 422},
      {"a rating of a 39-digit code",
       R"({"once":"","stats":[{"_id":")" + kCode.substr(1) + R"(","score":5,"ttf":10}]})", 422},
  };
  for (const auto& c : cases) EXPECT_EQ(PostStatus(c.body), c.status) << c.what;
  // Checked after all the refused posts, so a level stored by any of them and listed would show up
  // here.
  EXPECT_TRUE(store->TopLevels(10).empty());

  // A code of the wrong length is a bad request, while a well-formed code that the store does not
  // hold is simply not found.
  auto level39 = reads->Get(("/map/" + kCode.substr(1)).c_str());
  ASSERT_TRUE(level39);
  EXPECT_EQ(level39->status, 400);
  auto unknown = reads->Get(("/map/" + kCode).c_str());
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
}

TEST_F(LevelServerTest, AnUploadedLevelIsListedSentByItsCodeAndRatedByAKnownPlayer) {
  const game::MapDataStruct level = online_testing::SharedLevel("Mine", online_testing::LevelFileBytes(), "Ann");
  auto uploaded = uploads->Post("/", Upload(level), "application/json");
  ASSERT_TRUE(uploaded);
  ASSERT_EQ(uploaded->status, 200) << uploaded->body;
  auto message = LevelServerProtocol::ReadLevelMessage(uploaded->body);
  ASSERT_TRUE(message);
  // The upload carried no token, so the one in the answer comes from the server; the rating below
  // sends it back to be recognised as the same player.
  EXPECT_TRUE(game::OnlineLevelRules::IsOnceToken(message->once));

  auto sent = reads->Get(("/map/" + level._id).c_str());
  ASSERT_TRUE(sent);
  // Compares the whole level, so name, author and data must all survive storage and the trip back.
  EXPECT_EQ(LevelServerProtocol::ReadMapData(sent->body), level);

  const std::string rating = LevelServerProtocol::ToJson(game::LevelStats{message->once, {{level._id, 4, 10}}});
  auto rated = uploads->Post("/", rating, "application/json");
  ASSERT_TRUE(rated);
  auto answer = LevelServerProtocol::ReadStatResponse(rated->body);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->once, message->once) << "a known player keeps their token";
  // The same player's second rating replaces the first.
  ASSERT_TRUE(uploads->Post("/", rating, "application/json"));

  auto lists = LevelServerProtocol::ReadTopList(server->TopListText());
  ASSERT_TRUE(lists);
  ASSERT_EQ(lists->maptop.size(), 1u);
  EXPECT_EQ(lists->maptop[0]._id, level._id);
  EXPECT_EQ(lists->maptop[0].score, 4);
  // Two ratings were posted, so a server that added them up would show 2 here.
  EXPECT_EQ(lists->maptop[0].ttl, 1);
  ASSERT_EQ(lists->daily3.size(), 1u);
  EXPECT_EQ(lists->daily3[0].data, level.data);
  auto status = reads->Get(LevelServerProtocol::kCodeStatusPath);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->body, "{}");
}

}  // namespace
