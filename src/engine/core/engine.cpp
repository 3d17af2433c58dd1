/*
 * Brings up and takes down the one engine of the process and relays app-wide changes to its parts.
 * The constructor registers itself as the instance, settles the clock and then builds the object
 * registry, routine scheduler and scene manager. Focus and pause changes pass through the registry
 * to the awake behaviours, while asset unloading goes to the systems.
 */
#include "engine/core/engine.h"

#include <cassert>
#include <chrono>

#include "engine/core/behaviour.h"
#include "engine/core/engine_system.h"
#include "engine/core/log.h"
#include "engine/core/object_registry.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"

#ifndef VREL_ASSETS_DIR
// Used when the build does not define the folder, and only if the config names none.
#define VREL_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

Engine* gEngine = nullptr;  // the one running engine, behind the static facades

std::uint64_t SeedOf(const EngineConfig& config) {
  if (config.seed) return *config.seed;
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

Engine& Engine::Instance() {
  assert(gEngine && "no engine is running");
  return *gEngine;
}

bool Engine::HasInstance() { return gEngine != nullptr; }

// The seed is taken from config_, because config has been moved from by then.
Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(SeedOf(config_)) {
  assert(!gEngine && "only one engine runs at a time");
  assert((config_.timing == EngineConfig::Timing::Clock || !config_.clock) && "the frame-step clock is the engine's own");
  assert(!config_.dataDir.empty() && "EngineApp chooses and prepares the data folder");
  // Set before the parts below are built, so code they run can already reach Instance().
  gEngine = this;
  if (config_.assetsDir.empty()) config_.assetsDir = VREL_ASSETS_DIR;

  if (config_.timing == EngineConfig::Timing::FrameStep) {
    // In frame-step timing, time moves only when StepFrameClock advances this clock, not with real
    // time.
    stepClock_ = std::make_shared<ManualClock>();
    time_.clock = stepClock_;
  } else {
    time_.clock = config_.clock ? config_.clock : std::make_shared<SystemClock>();
    onSystemClock_ = !config_.clock;
  }
  time_.startClock = time_.clock->Now();
  // Said once, so that any run can be repeated with --seed.
  if (!config_.seed) Log::Info("Random seed ", random_.seed());

  objects_ = std::make_unique<ObjectRegistry>();
  routines_ = std::make_unique<RoutineScheduler>();
  scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
  systemsGoing_ = true;
  foundSystems_.clear();
  systems_.clear();
  // Cleared after the systems, whose destructors can therefore still use Instance(). The registry,
  // scheduler and scene manager are members and go after this body, when HasInstance already
  // answers false.
  gEngine = nullptr;
}

void Engine::SetFocus(bool focused) {
  if (focused_ == focused) return;
  // Stored before the callbacks run, so a callback that sets the same focus again returns at once.
  // Behaviours hear of the focus change first, then of the pause or resume.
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

// A target rate of zero or less falls back to the default, which also avoids a division by zero. A
// rate of 50 gives 0.02 seconds.
double Engine::frameSeconds() const { return 1.0 / (targetFrameRate_ > 0 ? targetFrameRate_ : kDefaultFrameRate); }

void Engine::StepFrameClock() {
  // Does nothing in clock timing, where no step clock exists.
  if (stepClock_) stepClock_->Advance(frameSeconds());
}

void Engine::UnloadUnusedAssets() {
  for (auto& system : systems_) system->OnUnloadUnusedAssets();
}

}  // namespace engine
