// The cost of physics in a long level: 3,000 static ground boxes in a row
// and one dynamic circle rolling over them at running speed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/app/engine_app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"

namespace {

constexpr int kBoxes = 3000;
constexpr float kCell = 2.1f;
constexpr float kSpeed = 10;

struct Level {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  std::unique_ptr<engine::EngineApp> engine;
  engine::Rigidbody2D* ball = nullptr;

  Level() {
    engine::Log::SetEchoToStderr(false);
    engine::EngineConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "vrel-physics-bench";
    config.clock = clock;
    engine = std::make_unique<engine::EngineApp>(config);
    for (int i = 0; i < kBoxes; ++i) {
      auto* ground = engine::GameObject::Create("Ground");
      ground->SetTag("Ground");
      ground->transform().SetPosition({i * kCell, 0, 0});
      ground->AddComponent<engine::BoxCollider2D>()->SetSize({kCell, kCell});
    }
    auto* blob = engine::GameObject::Create("Blob");
    blob->transform().SetPosition({kCell, kCell, 0});
    ball = blob->AddComponent<engine::Rigidbody2D>();
    blob->AddComponent<engine::CircleCollider2D>();
    ball->SetVelocity({kSpeed, 0});
  }

  // Runs like the blob does: the speed is re-imposed every step, and the
  // run starts over before the ground ends.
  void KeepRunning() {
    if (ball->position().x > (kBoxes - 3) * kCell) ball->transform().SetPosition({kCell, kCell, 0});
    ball->SetVelocity({kSpeed, ball->velocity().y});
  }
};

void BM_PhysicsStepLongLevel(benchmark::State& state) {
  Level level;
  auto* physics = level.engine->engine().GetSystem<engine::PhysicsSystem>();
  for (auto _ : state) {
    level.KeepRunning();
    physics->OnFixedStep();
  }
  state.counters["x"] = level.ball->position().x;
}
BENCHMARK(BM_PhysicsStepLongLevel)->Unit(benchmark::kMillisecond);

// A whole frame of one fixed step, for the share the rest of the loop adds
// (every collider is a behaviour the loop visits).
void BM_FrameWithOneStepLongLevel(benchmark::State& state) {
  Level level;
  for (auto _ : state) {
    level.KeepRunning();
    level.clock->Advance(engine::Time::fixedDeltaTime());
    level.engine->Frame();
  }
}
BENCHMARK(BM_FrameWithOneStepLongLevel)->Unit(benchmark::kMillisecond);

// Unloading the level: every object destroyed at the end of one frame.
void BM_UnloadLongLevel(benchmark::State& state) {
  for (auto _ : state) {
    Level level;
    level.clock->Advance(engine::Time::fixedDeltaTime());
    level.engine->Frame();
    auto start = std::chrono::steady_clock::now();
    for (auto* go : engine::AllGameObjects(true)) engine::Destroy(go);
    level.clock->Advance(0.02);
    level.engine->Frame();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_UnloadLongLevel)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
