// The online client against a small stub on this machine that answers what
// a broken or hostile level server might: each answer is refused, every
// request still ends with one result, the game keeps running, and nothing
// is written outside the data folder.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "game/online/level_server_protocol.h"
#include "game/online/online_fixture.h"
#include "game/online/rated_levels.h"
#include "game/player/protected_player_prefs.h"
#include "support/local_http_server.h"

namespace {

using game::LevelServerProtocol;
using online_testing::Bytes;
using online_testing::SharedLevel;
using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// 20 times 2 to the 20th, or 20971520 bytes, built once and used by both the list and the download
// tests.
const std::string kTwentyMegabytes(20u << 20, 'x');

/// The stub: each path answers as the test has set it; requests are counted.
class StubServer {
 public:
  // The routes hold references to the handler slots, not copies, so a handler set later answers
  // the next request without registering the route again.
  StubServer() {
    auto& s = http.server();
    s.Get("/toplist", [this](const auto& req, auto& res) { Answer(topList, req, res); });
    // The group catches what follows /map/, which a handler can read as matches[1] to tell which
    // level was asked for.
    s.Get(R"(/map/(.*))", [this](const auto& req, auto& res) { Answer(level, req, res); });
    s.Post("/", [this](const auto& req, auto& res) { Answer(upload, req, res); });
    // The stub goes before the game's client, which keeps connections open:
    // it closes each after its answer, so that stopping waits for none.
    s.set_keep_alive_max_count(1);
    // Requests can arrive from here on, so the routes are registered first; the mutex and the
    // records are already constructed when the constructor's body runs.
    http.Start();
  }
  // The slot must be one of this stub's own handlers, since this mutex is what keeps the change
  // apart from a request that is copying it.
  void Set(Handler& slot, Handler handler) {
    std::lock_guard lock(mutex);
    slot = std::move(handler);
  }
  // The handler owns its body text, so it can answer any number of requests after the caller's
  // string is gone.
  static Handler Text(std::string body, int status = 200) {
    return [body = std::move(body), status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, "application/json");
    };
  }
  // Returns a copy made under the lock, because the server may add a request while the test looks
  // at the list.
  std::vector<std::string> Requests() {
    std::lock_guard lock(mutex);
    return requests;
  }
  // Requests without a body leave no entry, so the list fetches do not count here and a test can
  // take the size as the number of uploads.
  std::vector<std::string> Bodies() {
    std::lock_guard lock(mutex);
    return bodies;
  }

  Handler topList = Text(R"({"daily3":[],"maptop":[]})");
  Handler level = Text("{}", 404);
  Handler upload = Text(R"({"message":"ok","once":"stub-token"})");
  testing_support::LocalHttpServer http;

 private:
  // The request is recorded before it is answered, so a test can see that it has arrived while its
  // handler is still waiting.
  void Answer(const Handler& slot, const httplib::Request& req, httplib::Response& res) {
    Handler handler;
    {
      std::lock_guard lock(mutex);
      requests.push_back(req.method + " " + req.path);
      if (!req.body.empty()) bodies.push_back(req.body);
      // Copied so that it can run outside the lock. A handler may wait for Release, and holding
      // the mutex meanwhile would block Set, Requests and Bodies, which tests call during such a
      // wait.
      handler = slot;
    }
    handler(req, res);
  }

  std::mutex mutex;
  std::vector<std::string> requests;
  std::vector<std::string> bodies;
};

class OnlineHostileTest : public online_testing::OnlineTest {
 protected:
  // Gives the stub's one port for both lists and uploads, and a timeout of 2 seconds so that a
  // stalled answer ends soon. On return the client's opening requests are over, so later counts
  // and results belong to the test.
  game::OnlineLevelManager* Start() {
    client = StartClient(stub.http.port(), stub.http.port(), 2.0);
    EXPECT_TRUE(Settle(client));
    return client;
  }

  StubServer stub;
  game::OnlineLevelManager* client = nullptr;
};

std::string TopListOf(const std::vector<game::MapDataStruct>& daily, const std::vector<game::MapDataStruct>& top = {}) {
  return LevelServerProtocol::ToJson(game::TopListAnswer{daily, top});
}

// Each answer of the list fetch, and what the lists and the data folder hold
// after it.
TEST_F(OnlineHostileTest, ListAnswersAreReadOnlyAsFarAsTheyCanBeTrusted) {
  Start();
  const Bytes bytes = online_testing::LevelFileBytes();
  const game::MapDataStruct good = SharedLevel("Good", bytes);
  game::MapDataStruct code39 = SharedLevel("Short", online_testing::LevelFileBytes(2));
  // One digit short, while name and data still belong together, so the code's length is what is
  // wrong.
  code39._id.pop_back();
  struct Case {
    const char* what;
    std::string answer;
    int status;
    bool success;
    // Expected both as the number of listed daily levels and as the number of level files, since
    // each accepted daily level is stored at once.
    std::size_t daily;
  } cases[] = {
      {"bad JSON", R"({"daily3":[{"_id":)", 200, false, 0},
      {"an error status", TopListOf({good}), 500, false, 0},
      {"a 20 MB body", kTwentyMegabytes, 200, false, 0},
      {"a name with ../", TopListOf({SharedLevel("../evil", online_testing::LevelFileBytes(1))}), 200, true, 0},
      {"a 39-digit code", TopListOf({code39}), 200, true, 0},
      {"a gzip bomb as level data", TopListOf({SharedLevel("Bomb", online_testing::GzipBomb())}), 200, true, 0},
      {"a record of the wrong shape", R"({"daily3":[{"name":7}],"maptop":"no list"})", 200, true, 0},
      {"a good level among them", TopListOf({good, code39}, {good}), 200, true, 1},
  };
  // The good level comes last because its file stays in the folder and would upset the count of 0
  // in the other cases.
  for (const auto& c : cases) {
    stub.Set(stub.topList, StubServer::Text(c.answer, c.status));
    std::vector<bool> results;
    client->GetLevels([&](bool success) { results.push_back(success); });
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); })) << c.what;
    // Three more frames give a mistaken second result the time to show up.
    session.t.Step(3);
    EXPECT_EQ(results, std::vector<bool>{c.success}) << c.what << ": one result, once";
    EXPECT_EQ(client->DailyBestLevels().size(), c.daily) << c.what;
    EXPECT_EQ(LevelFiles().size(), c.daily) << c.what;
  }
  // The good level came in both lists, yet there is one file, named by level name, semicolon and
  // code.
  EXPECT_EQ(LevelFiles(), std::set<std::string>{"data/Good;" + good._id + ".bytes"});
  ASSERT_EQ(client->TopLevels().size(), 1u);
  EXPECT_EQ(client->TopLevels()[0], good);
  ExpectNothingOutsideTheDataFolder();
}

// Each answer of a level download by its code. The code asked for is that
// of each case's level, so only the answer can be at fault.
TEST_F(OnlineHostileTest, ALevelDownloadStoresOnlyALevelThatIsWhatItsCodeSays) {
  Start();
  const game::MapDataStruct good = SharedLevel("Good", online_testing::LevelFileBytes());
  const game::MapDataStruct bomb = SharedLevel("Bomb", online_testing::GzipBomb());
  const game::MapDataStruct evil = SharedLevel("../evil", online_testing::LevelFileBytes(1));
  game::MapDataStruct otherLevel = SharedLevel("Other", online_testing::LevelFileBytes(2));
  game::MapDataStruct renamed = good;
  // Code and data still match the request; only the name differs. A code is made from the name and
  // the bytes together, so it no longer fits.
  renamed.name = "Renamed";
  struct Case {
    const char* what;
    game::MapDataStruct asked;
    Handler answer;
    bool stored;
  } cases[] = {
      {"bad JSON", good, StubServer::Text("{\"_id\":"), false},
      {"a gzip bomb as level data", bomb, StubServer::Text(LevelServerProtocol::ToJson(bomb)), false},
      {"a name with ../", evil, StubServer::Text(LevelServerProtocol::ToJson(evil)), false},
      {"another level than asked", good, StubServer::Text(LevelServerProtocol::ToJson(otherLevel)), false},
      {"a name its code is not of", good, StubServer::Text(LevelServerProtocol::ToJson(renamed)), false},
      {"a 20 MB body", good, StubServer::Text(kTwentyMegabytes), false},
      {"a stalled connection", good,
       [this](const httplib::Request&, httplib::Response& res) {
         // Release comes only after the loop, so the client's own 2-second timeout has to end this
         // request.
         stub.http.WaitForRelease(6);
         res.set_content("{}", "application/json");
       },
       false},
      {"the level itself", good, StubServer::Text(LevelServerProtocol::ToJson(good)), true},
  };
  for (const auto& c : cases) {
    stub.Set(stub.level, c.answer);
    std::vector<bool> results;
    client->DownloadOnlineLevel(c.asked, [&](bool stored) { results.push_back(stored); });
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); })) << c.what;
    session.t.Step(3);
    EXPECT_EQ(results, std::vector<bool>{c.stored}) << c.what << ": one result, once";
    // Most cases ask for the same good level, so this flag must stay unset through all the
    // failures; the success that sets it therefore comes last.
    EXPECT_EQ(game::ProtectedPlayerPrefs::GetBool(c.asked._id + "_downloaded", false), c.stored) << c.what;
  }
  // Frees a handler that may still be waiting, so that the stub can stop.
  stub.http.Release();
  EXPECT_EQ(LevelFiles(), std::set<std::string>{"data/Good;" + good._id + ".bytes"});
  EXPECT_EQ(ReadData("Good;" + good._id + ".bytes"), online_testing::LevelFileBytes());
  ExpectNothingOutsideTheDataFolder();
}

TEST_F(OnlineHostileTest, ACodeThatIsNotFortyDigitsIsRefusedUnsent) {
  Start();
  // Counted after the opening requests, so that an equal count at the end proves neither download
  // reached the server.
  const std::size_t asked = stub.Requests().size();
  const std::string code39 = "123456789012345678901234567890123456789";
  std::vector<std::pair<bool, std::string>> qr;
  client->DownloadLevel(code39, [&](bool ok, const std::string& text) { qr.emplace_back(ok, text); });
  std::vector<bool> listed;
  game::MapDataStruct record;
  // The path is put in the code, not the name, since the code is what goes into the request's
  // address.
  record._id = "../../" + code39;
  client->DownloadOnlineLevel(record, [&](bool ok) { listed.push_back(ok); });
  // Even a refusal known at once is reported on a later frame, so a caller can finish its own work
  // before its callback runs.
  EXPECT_TRUE(qr.empty() && listed.empty()) << "never inside the call";
  session.t.Step(2);
  EXPECT_EQ(qr, (std::vector<std::pair<bool, std::string>>{{false, "not a level code"}}));
  EXPECT_EQ(listed, std::vector<bool>{false});
  EXPECT_EQ(stub.Requests().size(), asked);
}

// Two downloads under way at once: each caller hears of its own level, once.
TEST_F(OnlineHostileTest, ConcurrentDownloadsEachReportTheirOwnResultOnce) {
  Start();
  const game::MapDataStruct a = SharedLevel("A", online_testing::LevelFileBytes(1));
  const game::MapDataStruct b = SharedLevel("B", online_testing::LevelFileBytes(2));
  // Holds back A, which was asked for first, and answers B at once with 404, so a mix-up of the
  // two callbacks would show as a wrong letter or result.
  stub.Set(stub.level, [&](const httplib::Request& req, httplib::Response& res) {
    if (req.matches[1] == a._id) {
      // Later than B's answer, so that the answers cross.
      stub.http.WaitForRelease(5);
      res.set_content(LevelServerProtocol::ToJson(a), "application/json");
    } else {
      res.status = 404;
    }
  });
  std::vector<std::string> heard;
  client->DownloadOnlineLevel(a, [&](bool ok) { heard.push_back(std::string("A ") + (ok ? "stored" : "failed")); });
  client->DownloadOnlineLevel(b, [&](bool ok) { heard.push_back(std::string("B ") + (ok ? "stored" : "failed")); });
  // A is released only after B has been heard, which fixes the order of the two results.
  ASSERT_TRUE(StepUntil([&] { return heard.size() == 1; }));
  stub.http.Release();
  ASSERT_TRUE(Settle(client));
  session.t.Step(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"B failed", "A stored"}));
}

// These codes differ only in the last digit, so their sorted order is kA, kB, kC.
const std::string kA = "1000000000000000000010000000000000000001";
const std::string kB = "1000000000000000000010000000000000000002";
const std::string kC = "1000000000000000000010000000000000000003";

// The daily upload sends what can be read, sorted; a failure keeps it all
// for the next launch.
TEST_F(OnlineHostileTest, RatingsStayUntilAnUploadSucceedsAndBadOnesAreDropped) {
  // Set before Start, because the client's first frame already sends the ratings.
  stub.Set(stub.upload, StubServer::Text("{}", 500));
  // Two of the four entries can be read, and kB stands before kA so that sorting is visible in
  // what is sent.
  session.data().ratedLevels = kB + ",3,10*not a rating*" + kA + ",5,10*" + kA + ",x,10*";
  Start();
  ASSERT_EQ(stub.Bodies().size(), 1u);
  // The body is ordered by code, with kA first, although the stored text has kB first.
  EXPECT_EQ(stub.Bodies()[0], R"({"once":"","stats":[{"_id":")" + kA + R"(","score":5,"ttf":10},{"_id":")" + kB +
                                  R"(","score":3,"ttf":10}]})");
  // The failed upload still removes the two unreadable entries, but the good ones keep their
  // stored order.
  EXPECT_EQ(session.data().ratedLevels, kB + ",3,10*" + kA + ",5,10*");
  EXPECT_EQ(session.data().lastUploadTimestamp, 0) << "tried again at the next launch";
  EXPECT_EQ(session.data().once, "");
}

TEST_F(OnlineHostileTest, ASucceededUploadTakesOutWhatItSentAndKeepsTheTokenOutOfSightAndLog) {
  const std::string token = "secret-token-4711";
  stub.Set(stub.upload, [&](const httplib::Request&, httplib::Response& res) {
    // Keeps the upload open until the test has added another rating.
    stub.http.WaitForRelease(5);
    res.set_content(LevelServerProtocol::ToJson(game::StatResponse{"ok", token}), "application/json");
  });
  session.data().ratedLevels = kA + ",5,10*";
  // Start would wait for this held upload to finish, so the client is made directly, with the
  // default timeout of 10 seconds.
  client = StartClient(stub.http.port(), stub.http.port());
  // Once the body has arrived its contents are fixed, so the rating given next cannot be part of
  // it.
  ASSERT_TRUE(StepUntil([&] { return !stub.Bodies().empty(); }));
  // A rating given while the upload is under way waits for the next one.
  ASSERT_TRUE(game::OnlineLevelManager::RateLevel(kC, 4));
  stub.http.Release();
  ASSERT_TRUE(Settle(client));
  session.t.Step(2);
  // Only what was sent is taken out; clearing the whole text on success would lose the rating for
  // kC.
  EXPECT_EQ(session.data().ratedLevels, kC + ",4,10*");
  EXPECT_EQ(session.data().once, token);
  EXPECT_GT(session.data().lastUploadTimestamp, 0);
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetString("once", ""), token) << "saved with the profile";
  EXPECT_EQ(SettingsFileText().find(token), std::string::npos) << "never a plain setting";
  for (const auto& line : session.t.logLines()) EXPECT_EQ(line.find(token), std::string::npos) << line;

  // The next upload sends the token back, and not before a day has passed.
  EXPECT_FALSE(client->UploadPlayedLevelsStat());
  // Moves the last upload back 25 hours, just past the day that must lie between uploads, without
  // waiting.
  session.data().lastUploadTimestamp -= 25 * game::TimeManager::TicksPerHour;
  EXPECT_TRUE(client->UploadPlayedLevelsStat());
  ASSERT_TRUE(Settle(client));
  ASSERT_EQ(stub.Bodies().size(), 2u);
  EXPECT_EQ(stub.Bodies()[1], R"({"once":")" + token + R"(","stats":[{"_id":")" + kC + R"(","score":4,"ttf":10}]})");
  for (const auto& line : session.t.logLines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(OnlineHostileTest, AnAnswerWithoutAUsableTokenLeavesTheTokenAsItWas) {
  session.data().once = "kept";
  // One answer has no token, one is not JSON at all, and one has a token that is refused for its
  // space.
  for (const char* answer : {R"({"message":"ok"})", "no json, but a comma,", R"({"once":"has a space"})"}) {
    stub.Set(stub.upload, StubServer::Text(answer));
    std::vector<bool> done;
    Start()->UploadPlayedLevelStat({}, [&](bool ok, const std::string&) { done.push_back(ok); });
    ASSERT_TRUE(Settle(client));
    session.t.Step(2);
    // The upload counts as successful although its answer holds no usable token: the ratings did
    // arrive, and only the token is left alone.
    EXPECT_EQ(done, std::vector<bool>{true}) << answer;
    EXPECT_EQ(session.data().once, "kept") << answer;
    // The old client has to be gone before the next round, or the new one would give way to it as
    // a second client; the step lets the removal take effect.
    engine::Destroy(&client->gameObject());
    session.t.Step();
  }
}

}  // namespace

namespace {

TEST_F(OnlineHostileTest, ASecondClientGivesWayAndAsksNothing) {
  Start();
  const std::size_t asked = stub.Requests().size();
  auto* second = engine::GameObject::Create("OnlineLevelManager")->AddComponent<game::OnlineLevelManager>();
  // The handle turns false once the component is destroyed, whereas the plain pointer could not be
  // checked after that.
  engine::Handle<game::OnlineLevelManager> copy(second);
  session.t.Step(3);
  EXPECT_FALSE(copy);
  EXPECT_EQ(game::OnlineLevelManager::Instance(), client);
  // The second client must give way before it asks for lists or uploads, so the count stays as the
  // first one left it.
  EXPECT_EQ(stub.Requests().size(), asked);
}

}  // namespace
