// The level server's top list from a database of 100,000 rated levels:
// the whole GET over loopback (the aim: 5 ms or less per request), the
// answer made in the server without HTTP, and beside them a plain SQLite
// query of the same rows (the least any server of this database must do).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/codec/base64.h"
#include "engine/core/log.h"
#include "game/level/level_file.h"
#include "level_server/level_server.h"
#include "level_server/sqlite_level_store.h"

namespace {

constexpr int kLevels = 100'000;
constexpr int kRatingPlayers = 3;

// A 1 and 19 zero-padded digits, twice: 40 characters, and 41 with the closing zero. The same `i`
// gives the same id, which is how the ratings below name their levels.
std::string Code(int i) {
  char text[41];
  std::snprintf(text, sizeof text, "1%019d1%019d", i, i);
  return text;
}

// A level of its own per variant, of the size players make: 200 by 20
// cells, ground and 60 scattered platforms, spikes and coins.
std::string LevelData(int variant) {
  game::VrelAtlas atlas(200, 20);
  for (int x = 0; x < 200; ++x) atlas.SetAtlasItem(x, 0, game::ItemType::Ground);
  // Seeded by the variant and reduced with % rather than a standard distribution, whose results
  // may differ between libraries, so a variant has the same cells everywhere. Rows 1 to 18 leave
  // the ground alone; two draws may hit one cell, so 60 is the most.
  std::mt19937 random(static_cast<unsigned>(variant));
  const game::ItemType kinds[] = {game::ItemType::Platform, game::ItemType::Spike, game::ItemType::PickupCoin};
  for (int i = 0; i < 60; ++i)
    atlas.SetAtlasItem(static_cast<int>(random() % 190), 1 + static_cast<int>(random() % 18), kinds[i % 3]);
  return engine::Base64::Encode(game::LevelFile::Write(0, 0, 190, 0, atlas));
}

// Fills a store through its own interface, then puts a server, an HTTP client and a bare SQLite
// connection on the same data. The process id in the folder name keeps runs at the same time
// apart.
struct Fixture {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vrel-level-server-bench-" + std::to_string(::getpid()));
  std::unique_ptr<level_server::SqliteLevelStore> store;
  std::unique_ptr<level_server::LevelServer> server;
  std::unique_ptr<httplib::Client> client;
  sqlite3* plain = nullptr;

  Fixture() {
    engine::Log::SetEchoToStderr(false);
    std::filesystem::create_directories(folder);
    std::string error;
    store = level_server::SqliteLevelStore::Open(folder / "levels.sqlite", error);
    if (!store) throw std::runtime_error(error);
    std::vector<level_server::StoredLevel> levels;
    std::vector<std::string> data;
    // The 100,000 rows share 640 level contents, each used 156 or 157 times.
    for (int v = 0; v < 640; ++v) data.push_back(LevelData(v));
    for (int i = 0; i < kLevels; ++i) {
      levels.push_back(
          {Code(i), "Level " + std::to_string(i), "Player " + std::to_string(i % 977), data[i % data.size()], i, 0, 0});
    }
    if (!store->AddLevels(levels)) throw std::runtime_error("cannot fill the store");
    std::mt19937 random(7);
    for (int p = 0; p < kRatingPlayers; ++p) {
      std::vector<level_server::Rating> ratings;
      for (int i = 0; i < kLevels; ++i) ratings.push_back({Code(i), static_cast<int>(random() % 5) + 1, 10});
      // Each player rates on a different day, 20000 to 20002. The last is the day the server's
      // clock is fixed at below and the one the plain query asks for.
      store->AddRatings("player" + std::to_string(p), 20000 + p, ratings);
    }
    server = std::make_unique<level_server::LevelServer>(*store,
                                                         level_server::LevelServerOptions{.port = 0, .uploadPort = 0},
                                                         [] { return std::int64_t{20002} * 86400; });
    if (!server->Start(error)) throw std::runtime_error(error);
    // Port 0 lets the system choose a free port, so the number is known only after Start.
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    // Without this, each request would open a new connection and the timing would include it.
    client->set_keep_alive(true);
    sqlite3_open_v2((folder / "levels.sqlite").c_str(), &plain, SQLITE_OPEN_READONLY, nullptr);
  }
  // The server was given *store, so it goes before the store. The folder goes last, once the
  // database is closed; the error_code form of remove_all reports file errors instead of throwing
  // from a destructor.
  ~Fixture() {
    sqlite3_close(plain);
    client.reset();
    server.reset();
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

// Built at the first call, ahead of that benchmark's timed loop, and shared by all three, so the
// database is filled once per process.
Fixture& Server() {
  static Fixture fixture;
  return fixture;
}

void BM_ServerTopListOverHttp(benchmark::State& state) {
  Fixture& f = Server();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto res = f.client->Get("/toplist");
    if (!res || res->status != 200) {
      state.SkipWithError("no top list");
      break;
    }
    bytes = res->body.size();
  }
  state.counters["answer_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ServerTopListOverHttp)->Unit(benchmark::kMillisecond);

void BM_ServerTopListAnswer(benchmark::State& state) {
  Fixture& f = Server();
  for (auto _ : state) benchmark::DoNotOptimize(f.server->TopListText());
}
BENCHMARK(BM_ServerTopListAnswer)->Unit(benchmark::kMillisecond);

// The rows of both lists, read straight from SQLite: the same top 50 by the
// rank index and the day's best three.
void BM_PlainSqliteQueryOfTheSameRows(benchmark::State& state) {
  Fixture& f = Server();
  sqlite3_stmt* top = nullptr;
  sqlite3_stmt* daily = nullptr;
  // Both statements are prepared outside the loop, so the figure leaves out parsing and planning
  // the SQL.
  sqlite3_prepare_v2(f.plain,
                     "SELECT id, name, author, data, uploaded_at, rating_count, score_sum FROM levels "
                     "ORDER BY rank DESC, rating_count DESC, id LIMIT 50",
                     -1, &top, nullptr);
  sqlite3_prepare_v2(f.plain,
                     "SELECT l.id, l.name, l.author, l.data, l.uploaded_at, l.rating_count, l.score_sum "
                     "FROM daily_scores d JOIN levels l ON l.id = d.level_id WHERE d.day = 20002 "
                     "ORDER BY d.rank DESC, d.rating_count DESC, d.level_id LIMIT 3",
                     -1, &daily, nullptr);
  std::size_t rows = 0;
  for (auto _ : state) {
    // Starts again in each iteration, so the counter gives the rows of one pass, at most 53.
    rows = 0;
    for (sqlite3_stmt* s : {top, daily}) {
      while (sqlite3_step(s) == SQLITE_ROW) {
        // Copied out, since SQLite's text pointers last only until the next step or reset.
        std::string id(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        std::string data(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
        benchmark::DoNotOptimize(id);
        benchmark::DoNotOptimize(data);
        ++rows;
      }
      sqlite3_reset(s);
    }
  }
  // sqlite3_close refuses a connection that still has statements, so these go before the fixture
  // closes it.
  sqlite3_finalize(top);
  sqlite3_finalize(daily);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PlainSqliteQueryOfTheSameRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
