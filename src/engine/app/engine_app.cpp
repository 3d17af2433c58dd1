/*
 * Builds the engine with its parts, drives it frame by frame and takes it down. The constructor
 * makes the kernel first because the other parts read its config, then registers the systems in
 * the order the hook loops visit them. Run repeats Frame until a quit request or the frame limit,
 * pacing it on the system clock where that is in use, and ends with Shutdown. Frame goes from
 * input through fixed steps, updates and rendering to deferred destruction and scene loading.
 */
#include "engine/app/engine_app.h"

#include <chrono>
#include <thread>

#include <SDL.h>

#include "engine/anim/animation_system.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine_system.h"
#include "engine/core/object_registry.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/core/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/ui_system.h"

namespace engine {

EngineApp::EngineApp(EngineConfig config) {
  if (config.dataDir.empty()) config.dataDir = DataFolder::Default();
  // A non-empty result is the reason for a failure; it is logged and startup goes on.
  if (std::string why = DataFolder::Prepare(config.dataDir); !why.empty()) Log::Error("Data folder: ", why);
  engine_ = std::make_unique<Engine>(std::move(config));
  // The kernel has filled in the data and assets folders.
  const EngineConfig& c = engine_->config();
  input_ = std::make_unique<Input>();
  // Reads the kernel's config, since the local one was moved from above.
  resources_ = std::make_unique<Resources>(c.assetsDir);
  prefs_ = std::make_unique<PlayerPrefs>(c.dataDir / "settings.json");

  if (c.video != EngineConfig::Video::None) {
    window_ = Window::Create(c.title, c.width, c.height, c.video == EngineConfig::Video::Offscreen);
  }
  // The kernel gets raw pointers while this class keeps ownership; the window is null with
  // Video::None.
  engine_->SetParts({input_.get(), resources_.get(), prefs_.get(), window_.get()});

  // The engine's systems, in the order the loop drives them (one line each).
  engine_->AddSystem(std::make_unique<PlatformSystem>(c.dataDir, c.video == EngineConfig::Video::Window));
  engine_->AddSystem(std::make_unique<PhysicsSystem>());
  engine_->AddSystem(std::make_unique<AnimationSystem>());
  engine_->AddSystem(std::make_unique<AudioSystem>());
  engine_->AddSystem(std::make_unique<RenderSystem>(window_.get()));
  engine_->AddSystem(std::make_unique<ui::UiSystem>());
}

EngineApp::~EngineApp() {
  // Covers an app destroyed without a finished Run; otherwise the call returns at once.
  Shutdown();
  // The systems go with the kernel, while the window's GL context still exists.
  engine_.reset();
  window_.reset();
}

void EngineApp::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  engine_->objects().ForEachAwakeBehaviour([](Behaviour& b) { BehaviourCalls::OnApplicationQuit(b); });
  for (auto& system : engine_->systems()) system->OnShutdown();
  // Saving waits for the quit callbacks and the systems' shutdown, so preferences they change are
  // written too.
  if (prefs_->dirty()) prefs_->SaveNow();
  // Every save of the run is on disk before the engine is gone.
  prefs_->FlushNow();
  engine_->objects().DestroyAll();
}

void EngineApp::Frame() {
  Engine& e = *engine_;
  Time::State& time = e.timeState();
  ObjectRegistry& objects = e.objects();
  RoutineScheduler& routines = e.routines();
  const auto& systems = e.systems();

  e.SetInFrame(true);
  e.StepFrameClock();
  time.BeginFrame();
  input_->BeginFrame();
  PollEvents();
  for (auto& system : systems) system->OnFrameStart();
  e.scenes().TickAsync();
  objects.RunStarts();

  // May run no step or several in one frame, depending on what NextFixedStep grants.
  while (time.NextFixedStep()) {
    time.inFixedStep = true;
    objects.RunFixedUpdate();
    for (auto& system : systems) system->OnFixedStep();
    // Cleared before the fixed-step routines resume, so they run with the flag off.
    time.inFixedStep = false;
    routines.ResumeFixed();
  }

  for (auto& system : systems) system->OnPreUpdate();
  objects.RunUpdate();
  routines.ResumeFrame(static_cast<std::uint64_t>(time.frameCount), time.time, time.RealtimeNow());
  objects.RunLateUpdate();

  if (window_) {
    window_->Clear();
    for (auto& system : systems) system->OnRender();
    window_->Present();
  }
  // Outside the window check, so these routines also resume when nothing is drawn.
  routines.ResumeEndOfFrame();

  objects.ProcessDelayedDestroys(time.time);
  objects.FlushDestroyed();
  // A requested scene change waits until the updates, rendering and destroys of this frame are
  // done.
  e.scenes().ProcessPendingLoad();
  for (auto& system : systems) system->OnFrameEnd();
  e.SetInFrame(false);
}

int EngineApp::Run(int maxFrames) {
  using Clock = std::chrono::steady_clock;
  auto due = Clock::now();
  // A negative maxFrames means no limit, while 0 goes straight to Shutdown.
  for (int frame = 0; !engine_->quitRequested() && (maxFrames < 0 || frame < maxFrames); ++frame) {
    Frame();
    // Off the system clock, frames follow each other without sleeping.
    if (!engine_->onSystemClock()) continue;
    // Each frame is due one frame length after the last one was; a frame that
    // ran late starts the count afresh instead of hurrying the next ones.
    due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(engine_->frameSeconds()));
    const auto now = Clock::now();
    // With 20 ms frames and a last due time of 100, due is now 120: finishing at 112 sleeps 8 ms,
    // while finishing at 150 moves due to 150 and the next frame's to 170.
    if (now < due) {
      std::this_thread::sleep_until(due);
    } else {
      due = now;
    }
  }
  Shutdown();
  return 0;
}

void EngineApp::PollEvents() {
  if (!window_) return;
  Engine& e = *engine_;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Input handles the event before RefreshSize can run below; the systems get it after the
    // switch.
    input_->OnSdlEvent(event, window_->width(), window_->height());
    switch (event.type) {
      case SDL_QUIT: e.RequestQuit(); break;
      case SDL_APP_WILLENTERBACKGROUND: e.SetPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: e.SetPaused(false); break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST: e.SetFocus(false); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: e.SetFocus(true); break;
          case SDL_WINDOWEVENT_MINIMIZED: e.SetPaused(true); break;
          // A window restored without focus stays paused.
          case SDL_WINDOWEVENT_RESTORED: e.SetPaused(!e.isFocused()); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: window_->RefreshSize(); break;
          default: break;
        }
        break;
      default: break;
    }
    for (auto& system : e.systems()) system->OnEvent(event);
  }
}

}  // namespace engine
