// Opening the largest level: reading its file beside building every item
// (templates copied, pictures sized, colliders made), and a rebuild after one
// changed cell, which goes only through the columns around it. The labels
// give the times before the builder learnt to rebuild only what changed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "big_level.h"
#include "level_scene.h"
#include "game/level/level_file.h"
#include "game/level/level_item.h"

namespace {

struct Scene : bench_levels::LevelScene {
  std::vector<std::uint8_t> stored;

  Scene() {
    game::VrelAtlas level = bench_levels::BigLevel();
    stored = game::LevelFile::Write(1, 2, 990, 3, level);
  }
  // Reads the stored level into the manager's grid and builds it.
  void Open() {
    auto data = game::LevelFile::Read(stored, manager->Limits());
    manager->SetAtlas(data->atlas);
  }
};

void BM_ReadLevelFile(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    auto data = game::LevelFile::Read(scene.stored, scene.manager->Limits());
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_ReadLevelFile)->Unit(benchmark::kMillisecond);

// The file read and the build timed apart in the same run: the build's share.
void BM_OpenAndBuildLevel(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Scene scene;
  double read = 0;
  double build = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    auto data = game::LevelFile::Read(scene.stored, scene.manager->Limits());
    const Clock::time_point readDone = Clock::now();
    scene.manager->SetAtlas(data->atlas);
    const Clock::time_point built = Clock::now();
    read += std::chrono::duration<double, std::milli>(readDone - start).count();
    build += std::chrono::duration<double, std::milli>(built - readDone).count();
    state.PauseTiming();
    state.counters["items"] = static_cast<double>(scene.manager->GetItems<game::LevelItem>().size());
    scene.Clear();
    state.ResumeTiming();
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["read_ms"] = read / runs;
  state.counters["build_ms"] = build / runs;
  state.counters["build_share"] = build / (read + build);
  state.SetLabel("was 106 ms");
}
BENCHMARK(BM_OpenAndBuildLevel)->Unit(benchmark::kMillisecond)->Iterations(10);

// The build and the first physics step after it: a collider built at its
// template's place and moved later would be built again here.
void BM_OpenBuildAndFirstStep(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Open();
    scene.Step();
    state.PauseTiming();
    scene.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenBuildAndFirstStep)->Unit(benchmark::kMillisecond)->Iterations(10);

// Leaving the level (or opening another one in the editor): every item of
// the build is freed at the end of the frame.
void BM_FreeLevel(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.Open();
    scene.Frame();
    state.ResumeTiming();
    scene.Clear();
  }
}
BENCHMARK(BM_FreeLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RebuildAfterOneCell(benchmark::State& state) {
  Scene scene;
  scene.Open();
  scene.Frame();
  bool on = false;
  for (auto _ : state) {
    on = !on;
    scene.manager->Atlas()->SetAtlasItem(500, 100, on ? game::ItemType::PickupCoin : game::ItemType::Null);
    scene.manager->UpdateItemsFromAtlas();
  }
  state.SetLabel("was 12.4 ms");
}
BENCHMARK(BM_RebuildAfterOneCell)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
