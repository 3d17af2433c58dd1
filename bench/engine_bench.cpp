// The engine's fixed cost per frame: the loop, time, input and the lifecycle
// dispatch over many behaviours that do nothing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/app/engine_app.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace {

struct Empty : engine::Behaviour {
  void Update() override {}
};

void BM_FrameWithEmptyUpdates(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  auto clock = std::make_shared<engine::ManualClock>();
  engine::EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path() / "vrel-bench";
  config.clock = clock;
  engine::EngineApp engine(config);
  for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("o")->AddComponent<Empty>();
  for (auto _ : state) {
    clock->Advance(1.0 / 60.0);
    engine.Frame();
  }
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
