// A headless frame with 5,000 sprites, 100 particle systems and 200 text
// labels: milliseconds per frame and draw calls per frame, and the resident
// memory over many such frames.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/engine_app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/render/text_renderer.h"

namespace {

using engine::Vec3;

void BuildScene() {
  auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(10);  // 35.6 x 20 units at 1280x720

  // Sprites in ten sorting orders, each order from one of three shapes.
  const char* shapes[] = {"shapes/circle", "shapes/square", "shapes/star"};
  for (int i = 0; i < 5000; ++i) {
    auto* object = engine::GameObject::Create("Sprite");
    object->transform().SetPosition(Vec3(-17 + (i % 100) * 0.34f, -9.5f + (i / 100) * 0.38f, 0));
    object->transform().SetLocalScale(Vec3(0.5f));
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    int order = i % 10;
    sprite->SetSprite(engine::Sprites::Get(shapes[order % 3]));
    sprite->SetSortingOrder(order);
    sprite->SetColor(engine::Color(0.2f + 0.08f * order, 0.6f, 0.9f, 0.8f));
  }
  for (int i = 0; i < 100; ++i) {
    auto* object = engine::GameObject::Create("Particles");
    object->transform().SetPosition(Vec3(-16 + (i % 10) * 3.5f, -8 + (i / 10) * 1.8f, 0));
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->rateOverTime = 20;
    particles->startLifetime = 1;
    particles->startSize = 0.15f;
    particles->gravity = 2;
    particles->colorOverLifetime = engine::Gradient(engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 0));
    particles->SetSeed(static_cast<std::uint32_t>(i + 1));
    particles->SetSortingOrder(20);
  }
  for (int i = 0; i < 200; ++i) {
    auto* object = engine::GameObject::Create("Label");
    object->transform().SetPosition(Vec3(-15 + (i % 20) * 1.6f, -9 + (i / 20) * 2.0f, 0));
    auto* label = object->AddComponent<engine::TextRenderer>();
    engine::TextSettings settings;
    settings.fontSize = 18;
    label->SetSettings(settings);
    label->SetText("Score " + std::to_string(1000 + i * 37));
    label->SetSortingOrder(30);
  }
}

// Argument 1: wait for the software renderer to finish each frame (what a
// frame really costs); 0: only the time to issue it.
void BM_RenderFrame(benchmark::State& state) {
  bool finish = state.range(0) != 0;
  engine::Log::SetEchoToStderr(false);
  auto clock = std::make_shared<engine::ManualClock>();
  engine::EngineConfig config;
  config.video = engine::EngineConfig::Video::Offscreen;
  config.width = 1280;
  config.height = 720;
  config.clock = clock;
  engine::EngineApp engine(config);
  if (!engine.window()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  BuildScene();
  // Warm up: glyphs into the atlas, shaders compiled, particles up to their steady count.
  for (int i = 0; i < 90; ++i) {
    clock->Advance(1.0 / 60.0);
    engine.Frame();
  }
  double drawCalls = 0;
  for (auto _ : state) {
    clock->Advance(1.0 / 60.0);
    engine.Frame();
    if (finish) glFinish();
    drawCalls += engine::Graphics::drawCallsLastFrame();
  }
  state.counters["draw_calls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderFrame)->ArgName("finish")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Frames as `vrel --headless` runs them, back to back on the frame-step
// clock: what the process holds after the warm-up and how much each frame
// adds (the offscreen driver once kept every frame's work queued).
void BM_ResidentMemoryOverFrames(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  engine::EngineConfig config;
  config.video = engine::EngineConfig::Video::Offscreen;
  config.timing = engine::EngineConfig::Timing::FrameStep;
  config.dataDir = std::filesystem::temp_directory_path() / "vrel-bench";
  engine::EngineApp engine(config);
  if (!engine.window()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  BuildScene();
  // The software renderer's threads take their working memory over the
  // first few hundred frames.
  for (int i = 0; i < 600; ++i) engine.Frame();
  const double start = ResidentMegabytes();
  for (auto _ : state) engine.Frame();
  const double end = ResidentMegabytes();
  state.counters["rss_start_MB"] = start;
  state.counters["rss_end_MB"] = end;
  state.counters["growth_KB_per_frame"] = (end - start) * 1024.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ResidentMemoryOverFrames)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
