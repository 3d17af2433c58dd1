// The blob running through the largest level (1000 by 150 cells) with all
// its items built and the level camera following it: the game's own
// simulation per frame of 1/60 s (fixed steps, behaviours, routines,
// contacts, the camera; no drawing), beside the physics step alone in the
// same scene. The game aims at 0.5 ms a frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "big_level.h"
#include "engine/anim/animation_system.h"
#include "engine/app/engine_app.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_registry.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "game/level/level_manager.h"
#include "game/run/character_mover.h"
#include "level_bot/level_run.h"

namespace {

// The largest level with a clear lane: ground along the bottom and nothing
// but the items' sky over the blob's first rows, so one run lasts the whole
// level (about five minutes of game time).
std::shared_ptr<game::VrelAtlas> RunnableBigLevel() {
  auto grid = std::make_shared<game::VrelAtlas>(bench_levels::BigLevel());
  for (int x = 0; x < grid->Width(); ++x) {
    for (int y = 0; y < 5; ++y) grid->SetAtlasItem(x, y, y == 0 ? game::ItemType::Ground : game::ItemType::Null);
  }
  return grid;
}

struct BigRun {
  tools::LevelRun run;

  BigRun() : run(Level()) {
    run.StartRun();
    run.Frames(30);  // the blob lands and starts running
  }
  static tools::LevelRun::Level Level() {
    engine::Log::SetEchoToStderr(false);
    tools::LevelRun::Level level;
    level.name = "Bench big level";
    level.grid = RunnableBigLevel();
    return level;
  }
  int restarts = 0;

  // A blob at the end of the lane, or gone, starts over, off the clock: a
  // restart rebuilds the run and is not a frame of running.
  void KeepRunning(benchmark::State& state) {
    game::CharacterMover* blob = run.Blob();
    if (blob && blob->transform().position().x < run.FinishX() - 10) return;
    state.PauseTiming();
    run.StartRun();
    run.Frames(30);
    ++restarts;
    state.ResumeTiming();
  }
};

void BM_RunFrameLargestLevel(benchmark::State& state) {
  BigRun big;
  for (auto _ : state) {
    big.KeepRunning(state);
    big.run.Frame(1.0 / 60.0);
  }
  engine::Engine& engine = big.run.app().engine();
  state.counters["items"] = static_cast<double>(big.run.level().gameObject().transform().childCount());
  state.counters["restarts"] = big.restarts;
  // What a frame still walks: behaviours with an Update awake, animators not at rest.
  state.counters["updating"] = static_cast<double>(engine.objects().updatingCount());
  state.counters["animating"] = static_cast<double>(engine.GetSystem<engine::AnimationSystem>()->animatorCount());
  // How far ahead of the blob the camera looks: the follow took part in every frame.
  const engine::Camera* camera = engine::Camera::main();
  const game::CharacterMover* blob = big.run.Blob();
  if (camera && blob) state.counters["cameraLead"] = camera->transform().position().x - blob->transform().position().x;
}
BENCHMARK(BM_RunFrameLargestLevel)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepLargestLevel(benchmark::State& state) {
  BigRun big;
  auto* physics = big.run.app().engine().GetSystem<engine::PhysicsSystem>();
  for (auto _ : state) {
    big.KeepRunning(state);
    physics->OnFixedStep();
  }
  state.counters["restarts"] = big.restarts;
}
BENCHMARK(BM_PhysicsStepLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
