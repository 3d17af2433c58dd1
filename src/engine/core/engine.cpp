#include "engine/core/engine.h"

#include <cassert>
#include <chrono>
#include <thread>

#include <SDL.h>

#include "engine/anim/animation_system.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine_system.h"
#include "engine/core/log.h"
#include "engine/core/object_registry.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/ui_system.h"

#ifndef VREL_ASSETS_DIR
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

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(SeedOf(config_)) {
  assert(!gEngine && "only one engine runs at a time");
  assert((config_.timing == EngineConfig::Timing::Clock || !config_.clock) && "the frame-step clock is the engine's own");
  gEngine = this;
  if (config_.dataDir.empty()) config_.dataDir = DataFolder::Default();
  if (config_.assetsDir.empty()) config_.assetsDir = VREL_ASSETS_DIR;
  if (std::string why = DataFolder::Prepare(config_.dataDir); !why.empty()) Log::Error("Data folder: ", why);

  if (config_.timing == EngineConfig::Timing::FrameStep) {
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
  input_ = std::make_unique<Input>();
  resources_ = std::make_unique<Resources>(config_.assetsDir);
  prefs_ = std::make_unique<PlayerPrefs>(config_.dataDir / "settings.json");

  if (config_.video != EngineConfig::Video::None) {
    window_ = Window::Create(config_.title, config_.width, config_.height,
                             config_.video == EngineConfig::Video::Offscreen);
  }

  // The engine's systems, in the order the loop drives them (one line each).
  AddSystem(std::make_unique<PlatformSystem>(config_.dataDir, config_.video == EngineConfig::Video::Window));
  AddSystem(std::make_unique<PhysicsSystem>());
  AddSystem(std::make_unique<AnimationSystem>());
  AddSystem(std::make_unique<AudioSystem>());
  AddSystem(std::make_unique<RenderSystem>(window_.get()));
  AddSystem(std::make_unique<ui::UiSystem>());
}

Engine::~Engine() {
  Shutdown();
  systems_.clear();
  window_.reset();
  gEngine = nullptr;
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  objects_->ForEachAwakeBehaviour([](Behaviour& b) { BehaviourCalls::OnApplicationQuit(b); });
  for (auto& system : systems_) system->OnShutdown();
  if (prefs_->dirty()) prefs_->SaveNow();
  objects_->DestroyAll();
}

double Engine::frameSeconds() const { return 1.0 / (targetFrameRate_ > 0 ? targetFrameRate_ : kDefaultFrameRate); }

void Engine::Frame() {
  inFrame_ = true;
  if (stepClock_) stepClock_->Advance(frameSeconds());
  time_.BeginFrame();
  input_->BeginFrame();
  PollEvents();
  for (auto& system : systems_) system->OnFrameStart();
  scenes_->TickAsync();
  objects_->RunStarts();

  while (time_.NextFixedStep()) {
    time_.inFixedStep = true;
    objects_->RunFixedUpdate();
    for (auto& system : systems_) system->OnFixedStep();
    time_.inFixedStep = false;
    routines_->ResumeFixed();
  }

  for (auto& system : systems_) system->OnPreUpdate();
  objects_->RunUpdate();
  routines_->ResumeFrame(static_cast<std::uint64_t>(time_.frameCount), time_.time, time_.RealtimeNow());
  objects_->RunLateUpdate();

  if (window_) {
    window_->Clear();
    for (auto& system : systems_) system->OnRender();
    window_->Present();
  }
  routines_->ResumeEndOfFrame();

  objects_->ProcessDelayedDestroys(time_.time);
  objects_->FlushDestroyed();
  scenes_->ProcessPendingLoad();
  for (auto& system : systems_) system->OnFrameEnd();
  inFrame_ = false;
}

int Engine::Run(int maxFrames) {
  using Clock = std::chrono::steady_clock;
  auto due = Clock::now();
  for (int frame = 0; !quitRequested_ && (maxFrames < 0 || frame < maxFrames); ++frame) {
    Frame();
    if (!onSystemClock_) continue;
    // Each frame is due one frame length after the last one was; a frame that
    // ran late starts the count afresh instead of hurrying the next ones.
    due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds()));
    const auto now = Clock::now();
    if (now < due) {
      std::this_thread::sleep_until(due);
    } else {
      due = now;
    }
  }
  Shutdown();
  return 0;
}

void Engine::PollEvents() {
  if (!window_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    input_->OnSdlEvent(event, window_->width(), window_->height());
    switch (event.type) {
      case SDL_QUIT: quitRequested_ = true; break;
      case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST: SetFocus(false); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(true); break;
          case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
          case SDL_WINDOWEVENT_RESTORED: SetPaused(!focused_); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: window_->RefreshSize(); break;
          default: break;
        }
        break;
      default: break;
    }
    for (auto& system : systems_) system->OnEvent(event);
  }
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
  resources_->ClearCache();
  for (auto& system : systems_) system->OnUnloadUnusedAssets();
}

}  // namespace engine
