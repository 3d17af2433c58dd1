// The editor on the largest level: a paint stroke across the whole level,
// one cell a frame as a finger drags it (each cell set and the changed items
// rebuilt), with its cost per painted cell; and the undo of a fill that
// covers most of the level's sky.
#include <benchmark/benchmark.h>

#include "big_level.h"
#include "level_scene.h"
#include "game/editor/editor_tools.h"
#include "game/level/level_item.h"
#include "game/level/level_manager.h"

namespace {

using game::ItemType;
using game::LevelCanvasState;
using Buffer = game::EditorHistory::Buffer;

// Above every item of the big level and its springs' targets.
constexpr int kFreeRow = 149;

struct Scene : bench_levels::LevelScene {
  game::EditorTools tools;

  Scene() {
    game::VrelAtlas level = bench_levels::BigLevel();
    manager->SetAtlas(level);
    Frame();
    tools.SetLevel(manager);
  }
  // Undoes the last step and lets the items it dropped go.
  void Undo() {
    tools.RestoreFrom(Buffer::UNDO);
    tools.ClearHistory();
    Frame();
  }
};

void BM_PaintStrokeAcrossTheLevel(benchmark::State& state) {
  Scene scene;
  const int width = scene.manager->Width();
  for (auto _ : state) {
    scene.tools.Press(LevelCanvasState::Paint, {0, kFreeRow});
    for (int x = 0; x < width; ++x) scene.tools.Run(LevelCanvasState::Paint, ItemType::PickupCoin, {x, kFreeRow});
    scene.tools.Release();
    state.PauseTiming();
    scene.Undo();
    state.ResumeTiming();
  }
  state.counters["cells"] = width;
  // Seconds per painted cell: what one frame of the stroke costs.
  state.counters["per_cell"] = benchmark::Counter(static_cast<double>(width) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["items"] = static_cast<double>(scene.manager->GetItems<game::LevelItem>().size());
  state.SetLabel("was 18.6 ms per cell");
}
BENCHMARK(BM_PaintStrokeAcrossTheLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The fill covers the sky around the level's items: with ground (the
// player's fill; its items come with the terrain's templates) or with
// growing platforms, whose every stretch of sky between two items in a
// column becomes one item that the undo takes away again.
void BM_UndoOfALargeFill(benchmark::State& state) {
  const ItemType fill = state.range(0) == 0 ? ItemType::Ground : ItemType::PlatformMoveUp;
  state.SetLabel(state.range(0) == 0 ? "ground, was 49.7 ms" : "platform columns, was 43.1 ms");
  Scene scene;
  const auto before = static_cast<double>(scene.manager->GetItems<game::LevelItem>().size());
  double filled = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene.tools.Press(LevelCanvasState::Fill, {500, kFreeRow});
    scene.tools.Run(LevelCanvasState::Fill, fill, {500, kFreeRow});
    scene.tools.Release();
    scene.Frame();
    filled = static_cast<double>(scene.manager->GetItems<game::LevelItem>().size());
    state.ResumeTiming();
    scene.tools.RestoreFrom(Buffer::UNDO);
    state.PauseTiming();
    scene.tools.ClearHistory();
    scene.Frame();
    state.ResumeTiming();
  }
  state.counters["items_taken_away"] = filled - before;
}
BENCHMARK(BM_UndoOfALargeFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
