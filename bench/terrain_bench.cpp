// The terrain's costs: painting its pictures at start-up, building the
// largest level (1000 by 150 cells) of ground, jelly, pipes, platforms and
// spike obstacles from the real templates, and rebuilding it after one cell
// changed.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "level_scene.h"
#include "game/items/terrain_templates.h"
#include "game/level/level_item.h"

namespace {

using game::ItemType;

// Rolling ground with gaps and spiked stretches, blocks, jelly pools, pipe
// runs, platforms and hazards above it.
game::VrelAtlas TerrainLevel() {
  // The passes share one generator, so adding, removing or reordering a draw changes everything
  // placed after it, and timings then no longer compare with earlier ones.
  game::VrelAtlas atlas(1000, 150);
  std::uint32_t seed = 777;
  auto next = [&seed](std::uint32_t range) {
    // Linear congruential step; unsigned overflow wraps, as intended. The low bits of such a
    // generator repeat soonest, so the shift discards them. The range must not be zero.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  for (int x = 0; x < 1000; ++x) {
    // About one column in twelve stays empty as a gap. The others are 2 to 4 cells high, so the
    // ground never rises above row 3.
    if (next(12) == 0) continue;
    const ItemType kind = next(8) == 0 ? ItemType::GroundWithTopSpikes : ItemType::Ground;
    atlas.FillAtlasRect(x, 0, 1, 2 + static_cast<int>(next(3)), kind);
  }
  const ItemType blocks[] = {ItemType::Ground, ItemType::GroundWithBottomSpikes, ItemType::GroundBothElectrick,
                             ItemType::GroundWithTopSpikesMoving, ItemType::Jelly};
  for (int i = 0; i < 400; ++i) {
    // The largest draws still fit: column 989 with width 7 ends at 995, and row 145 with height 3
    // ends at 147.
    atlas.FillAtlasRect(static_cast<int>(next(990)), 6 + static_cast<int>(next(140)), 2 + static_cast<int>(next(6)),
                        1 + static_cast<int>(next(3)), blocks[next(5)]);
  }
  for (int i = 0; i < 300; ++i) atlas.FillAtlasRect(static_cast<int>(next(990)), 6 + static_cast<int>(next(140)), 4, 1, ItemType::Pipe);
  const ItemType scattered[] = {ItemType::Platform, ItemType::PlatformInverse, ItemType::FloatingPlatform,
                                ItemType::Spike, ItemType::SpikeFloating, ItemType::CircuralSaw,
                                ItemType::CircuralSawBig, ItemType::SpikeBlobEater, ItemType::Pipe};
  for (int i = 0; i < 8000; ++i) {
    atlas.SetAtlasItem(static_cast<int>(next(1000)), 5 + static_cast<int>(next(145)), scattered[next(9)]);
  }
  return atlas;
}

// Holds the generated level as a master; the benchmarks hand the manager clones of it.
struct Scene : bench_levels::LevelScene {
  game::VrelAtlas level = TerrainLevel();
};

void BM_PaintTerrainPictures(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) game::RegisterTerrainTemplates();
}
BENCHMARK(BM_PaintTerrainPictures)->Unit(benchmark::kMillisecond);

void BM_BuildTerrainLevel(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    state.PauseTiming();
    // Clearing the last build and cloning the master are setup, so the timing covers SetAtlas
    // alone.
    scene.Clear();
    game::VrelAtlas copy = scene.level.Clone();
    state.ResumeTiming();
    scene.manager->SetAtlas(copy);
  }
  state.counters["items"] = static_cast<double>(scene.manager->GetItems<game::LevelItem>().size());
  state.SetLabel("was 151 ms");
}
// A fixed count keeps the framework from adding passes to make up for the paused setup, which
// still takes real time.
BENCHMARK(BM_BuildTerrainLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RebuildAfterOneCell(benchmark::State& state) {
  Scene scene;
  game::VrelAtlas copy = scene.level.Clone();
  scene.manager->SetAtlas(copy);
  // Stepped once before the loop, so the first build's follow-up work stays out of the first timed
  // pass.
  scene.Step();
  bool on = false;
  for (auto _ : state) {
    // The cell alternates between platform and empty, so each update has a real change to find;
    // writing the same item again would leave nothing to rebuild.
    on = !on;
    scene.manager->Atlas()->SetAtlasItem(500, 100, on ? ItemType::Platform : ItemType::Null);
    scene.manager->UpdateItemsFromAtlas();
    state.PauseTiming();
    scene.Step();
    state.ResumeTiming();
  }
  state.SetLabel("was 18.5 ms");
}
BENCHMARK(BM_RebuildAfterOneCell)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
