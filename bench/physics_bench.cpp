// The cost of physics in a long level: 3,000 static ground boxes in a row
// and one dynamic circle rolling over them at running speed. A plain Box2D
// world with the same bodies and shapes runs beside ours, so the figure to
// read is the ratio of the two step benchmarks.

#include <benchmark/benchmark.h>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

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
BENCHMARK(BM_PhysicsStepLongLevel)->Unit(benchmark::kMicrosecond);

// The same level in Box2D alone, laid out as our physics system lays it out:
// the boxes in world space on static bodies of 64 shapes each, the ball a
// dynamic circle of mass 1, the same friction, gravity, step and iterations.
struct RawLevel {
  b2World world{b2Vec2(0, -9.81f)};
  b2Body* ball = nullptr;

  RawLevel() {
    constexpr int kShapesPerGround = 64;
    b2Body* ground = nullptr;
    for (int i = 0; i < kBoxes; ++i) {
      if (i % kShapesPerGround == 0) {
        b2BodyDef def;
        ground = world.CreateBody(&def);
      }
      b2PolygonShape box;
      box.SetAsBox(kCell / 2, kCell / 2, b2Vec2(i * kCell, 0), 0);
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.friction = 0.4f;
      ground->CreateFixture(&fixture);
    }
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(kCell, kCell);
    def.linearVelocity.Set(kSpeed, 0);
    ball = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1 / (b2_pi * circle.m_radius * circle.m_radius);  // mass 1
    fixture.friction = 0.4f;
    ball->CreateFixture(&fixture);
  }

  void KeepRunning() {
    if (ball->GetPosition().x > (kBoxes - 3) * kCell) ball->SetTransform(b2Vec2(kCell, kCell), ball->GetAngle());
    ball->SetLinearVelocity(b2Vec2(kSpeed, ball->GetLinearVelocity().y));
  }
};

void BM_RawBox2DStepLongLevel(benchmark::State& state) {
  // The engine's default fixed step and our physics system's iterations.
  constexpr float kStep = 0.02f;
  RawLevel level;
  for (auto _ : state) {
    level.KeepRunning();
    level.world.Step(kStep, 8, 3);
  }
  state.counters["x"] = level.ball->GetPosition().x;
}
BENCHMARK(BM_RawBox2DStepLongLevel)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_FrameWithOneStepLongLevel)->Unit(benchmark::kMicrosecond);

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
