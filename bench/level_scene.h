#pragma once

// The level scene as the level benchmarks use it: an engine on a manual
// clock, the run's state and the level manager with the game's catalogue,
// up to the largest size, started on a new empty level.
#include <filesystem>
#include <memory>

#include "engine/app/engine_app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/items/level_item_catalogue.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/level/vrel_atlas.h"

namespace bench_levels {

struct LevelScene {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  std::unique_ptr<engine::EngineApp> engine;
  game::LevelManager* manager = nullptr;

  LevelScene() {
    engine::Log::SetEchoToStderr(false);
    engine::EngineConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "vrel-bench";
    config.clock = clock;
    engine = std::make_unique<engine::EngineApp>(config);
    game::RegisterItemTemplates();
    // The level scene has its run state; without it every lookup of it searches the scene.
    engine::GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
    manager = engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
    manager->RegisterCatalogue(game::LevelItemCatalogue());
    manager->SetMaxSize(1000, 150);
    Frame();  // the scene starts on a new empty level
  }
  /// One frame of 1/60 s: what was destroyed in it is freed.
  void Frame() {
    clock->Advance(1.0 / 60.0);
    engine->Frame();
  }
  /// One frame long enough to hold a physics step, as the game runs after a build.
  void Step() {
    clock->Advance(engine::Time::fixedDeltaTime() * 1.05);
    engine->Frame();
  }
  /// A new empty level; the last build's items are freed.
  void Clear() {
    game::VrelAtlas empty(game::LevelManager::kNewWidth, game::LevelManager::kNewHeight);
    manager->SetAtlas(empty);
    Frame();
  }
};

}  // namespace bench_levels
