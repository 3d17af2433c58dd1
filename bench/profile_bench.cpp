// Profile.Save and Profile.Load of a large profile: 3 worlds of 100 levels
// with every per-level key, 9 glasses and 30 recipes, beside a plain copy of
// the same number of bytes. A save's main-thread share is what a frame pays
// (the file is written on the settings writer); "x_memcpy" sets it beside a
// plain copy of the snapshot, timed in the same run.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/app/engine_app.h"
#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/player/time_manager.h"

namespace {

// Scene shared by the benchmarks here: a running engine, a recipe and level database, 2,400 stored
// level values (3 worlds of 100 levels, 8 keys each) and a profile that has been saved and loaded
// once.
struct LargeProfile {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "vrel-profile-bench";
  std::unique_ptr<engine::EngineApp> engine;
  game::Profile* profile = nullptr;

  LargeProfile() {
    // Files left by an earlier run must not leak into this one's figures.
    std::filesystem::remove_all(dir);
    engine::EngineConfig config;
    config.dataDir = dir;
    engine = std::make_unique<engine::EngineApp>(config);
    game::TimeManager::Initialize();
    auto* db = engine::GameObject::Create("ConfigDatabase")->AddComponent<game::ConfigDatabase>();
    // Recipes already in the database are dropped, so the count is exactly the 30 added below.
    db->mRepices.clear();
    for (int r = 0; r < 30; ++r) {
      game::Recipe recipe;
      recipe.Name = "Recipe" + std::to_string(r);
      recipe.neededResources = {static_cast<game::mResources>(r % 5), game::mResources::White};
      // The r values 4, 9 up to 29 get three resources, so 6 recipes need three and the other 24
      // need two.
      if (r % 5 == 4) recipe.neededResources = {game::mResources::Green, game::mResources::Blue, game::mResources::White};
      recipe.Energy = 5;
      db->mRepices.push_back(recipe);
    }
    db->levels.clear();
    for (int w = 0; w < 3; ++w) {
      game::WordData world;
      std::vector<std::string> names;
      for (int n = 1; n <= 100; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "W%d_Level%d", w + 1, n);
        const std::string level = name;
        names.push_back(level);
        game::ProtectedPlayerPrefs::SetInt(level + "_stars", 3);
        game::ProtectedPlayerPrefs::SetInt(level + "_platforms", 40);
        game::ProtectedPlayerPrefs::SetInt(level + "_percent", 100);
        game::ProtectedPlayerPrefs::SetInt(level + "_try", 7);
        game::ProtectedPlayerPrefs::SetString(level + "_Record", "123.5;4.2;");
        game::ProtectedPlayerPrefs::SetBool(level + "_DNA_Collected", true);
        game::ProtectedPlayerPrefs::SetBool(level + "_Blueprint_Collected", true);
        game::ProtectedPlayerPrefs::SetBool(level + "_Validated", false);
      }
      world.SetLevelNames(names);
      db->levels.push_back(world);
    }
    // The profile is created once recipes, level names and level keys are in place. The holder
    // count is set before the owned list is populated, and the save comes before the load so that
    // the load has a full profile to read.
    profile = engine::GameObject::Create("Profile")->AddComponent<game::Profile>();
    profile->GetPlayerData().numberOfBlobHolders = 9;
    profile->PopulateOwnedBlobsList();
    profile->Save(false);
    profile->Load();
  }
  ~LargeProfile() {
    // Members are destroyed after this body ends, so without the explicit reset the engine would
    // shut down after its data directory had been removed.
    engine.reset();
    std::filesystem::remove_all(dir);
  }
};

// Built on the first call and kept until exit, so repeated runs of a benchmark function don't pay
// for the setup again. State changed by one benchmark is seen by the next.
LargeProfile& Fixture() {
  static LargeProfile fixture;
  return fixture;
}

using Clock = std::chrono::steady_clock;

// Seconds of one plain copy of `bytes`.
double MemcpySeconds(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> copy(bytes.size());
  constexpr int kCopies = 5000;
  const auto start = Clock::now();
  // One copy is short against the clock's own cost, so the mean of 5,000 is taken, into a buffer
  // allocated beforehand. The two benchmark calls keep the optimizer from dropping the copies.
  for (int i = 0; i < kCopies; ++i) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(Clock::now() - start).count() / kCopies;
}

void BM_ProfileSave(benchmark::State& state) {
  auto& f = Fixture();
  double seconds = 0;
  // Timed by hand as well, because the ratio below needs the seconds inside this function.
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(f.profile->Save(false));
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  // Pending writes finish here, so that the writer does not compete with the memcpy timing.
  engine::PlayerPrefs::Flush();
  const auto bytes = game::ProtectedPlayerPrefs::SaveToByteArray();
  state.counters["snapshot_bytes"] = static_cast<double>(bytes.size());
  // Mean save time over mean copy time: a save of 200 us beside a copy of 20 us would give 10.
  state.counters["x_memcpy"] = seconds / static_cast<double>(state.iterations()) / MemcpySeconds(bytes);
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The whole durable save, the writer's part included: what quitting waits for.
void BM_ProfileSaveToDisk(benchmark::State& state) {
  auto& f = Fixture();
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.profile->Save(false));
    // Flushing inside the loop charges each save with its own write.
    engine::PlayerPrefs::Flush();
  }
}
// Wall time is needed here: CPU time of the main thread would miss the wait for the writer.
BENCHMARK(BM_ProfileSaveToDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ProfileLoad(benchmark::State& state) {
  auto& f = Fixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.profile->Load());
  state.counters["snapshot_bytes"] = static_cast<double>(game::ProtectedPlayerPrefs::SaveToByteArray().size());
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);

void BM_SnapshotOnly(benchmark::State& state) {
  // Called only for its side effect of filling the prefs.
  Fixture();
  // Each pass also allocates and frees the returned array, which the plain copy below avoids by
  // reusing one buffer.
  for (auto _ : state) benchmark::DoNotOptimize(game::ProtectedPlayerPrefs::SaveToByteArray());
}
BENCHMARK(BM_SnapshotOnly)->Unit(benchmark::kMicrosecond);

void BM_PlainCopyOfTheSnapshotBytes(benchmark::State& state) {
  Fixture();
  const auto bytes = game::ProtectedPlayerPrefs::SaveToByteArray();
  std::vector<std::uint8_t> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.counters["snapshot_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PlainCopyOfTheSnapshotBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
