// Opening the largest level: reading its file beside building every item
// (templates copied, pictures sized, colliders made), and a rebuild after one
// changed cell, which reuses every other item.
#include <benchmark/benchmark.h>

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
  // One frame long enough to hold a physics step.
  void Step() {
    clock->Advance(0.021);
    engine->Frame();
  }
  // Reads the stored level into the manager's grid and builds it.
  void Open() {
    auto data = game::LevelFile::Read(stored, manager->Limits());
    manager->SetAtlas(data->atlas);
  }
  void Clear() {
    game::VrelAtlas empty(32, 8);
    manager->SetAtlas(empty);
    Frame();  // the last build's items are freed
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

void BM_OpenAndBuildLevel(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Open();
    state.PauseTiming();
    state.counters["items"] = static_cast<double>(scene.manager->GetItems<game::LevelItem>().size());
    scene.Clear();
    state.ResumeTiming();
  }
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
}
BENCHMARK(BM_RebuildAfterOneCell)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
