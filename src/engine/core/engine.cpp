#include "engine/core/engine.h"

#include <cassert>
#include <cstdlib>

#include "engine/core/behaviour.h"
#include "engine/core/engine_system.h"
#include "engine/core/log.h"
#include "engine/core/object_registry.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"

#ifndef VREL_ASSETS_DIR
#define VREL_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

Engine* gEngine = nullptr;  // the one running engine, behind the static facades

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "vrel";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "vrel";
  }
  return std::filesystem::current_path() / "vrel-data";
}

}  // namespace

Engine& Engine::Instance() {
  assert(gEngine && "no engine is running");
  return *gEngine;
}

bool Engine::HasInstance() { return gEngine != nullptr; }

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  assert(!gEngine && "only one engine runs at a time");
  gEngine = this;
  if (config_.dataDir.empty()) config_.dataDir = DefaultDataDir();
  if (config_.assetsDir.empty()) config_.assetsDir = VREL_ASSETS_DIR;
  std::error_code ec;
  std::filesystem::create_directories(config_.dataDir, ec);
  if (ec) Log::Error("Data folder '", config_.dataDir.string(), "' could not be created: ", ec.message());

  time_.clock = config_.clock ? config_.clock : std::make_shared<SystemClock>();
  time_.startClock = time_.clock->Now();

  objects_ = std::make_unique<ObjectRegistry>();
  routines_ = std::make_unique<RoutineScheduler>();
  scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
  systems_.clear();
  gEngine = nullptr;
}

void Engine::SetFocus(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  objects_->ForEachAwakeBehaviour([focused](Behaviour& b) { BehaviourCalls::OnApplicationFocus(b, focused); });
  // Losing the window is the desktop's trip to the background.
  SetPaused(!focused);
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  objects_->ForEachAwakeBehaviour([paused](Behaviour& b) { BehaviourCalls::OnApplicationPause(b, paused); });
}

void Engine::UnloadUnusedAssets() {
  for (auto& system : systems_) system->OnUnloadUnusedAssets();
}

}  // namespace engine
