/*
 * Owns the platform services and ties them to the engine's life: their Current() accessors resolve
 * through this system, OnFrameStart delivers finished work and ticks them, and OnShutdown stops
 * them in order of dependence.
 */
#include "engine/platform/platform_system.h"

#include <cassert>

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {

PlatformSystem& PlatformSystem::Current() {
  auto* system = Engine::Instance().GetSystem<PlatformSystem>();
  // The assert vanishes when NDEBUG is defined, so the system must be in the engine before any
  // accessor is used.
  assert(system && "the engine has no platform system");
  return *system;
}

// The static accessors of the parts the platform system owns.
MainThreadQueue& MainThreadQueue::Current() { return PlatformSystem::Current().mainThread(); }
TaskPool& TaskPool::Current() { return PlatformSystem::Current().pool(); }
HttpClient& HttpClient::Current() { return PlatformSystem::Current().http(); }
Reachability& Reachability::Current() { return PlatformSystem::Current().reachability(); }
ShareSheet& ShareSheet::Current() { return PlatformSystem::Current().shareSheet(); }
GallerySaver& GallerySaver::Current() { return PlatformSystem::Current().gallery(); }
LocalNotifications& LocalNotifications::Current() { return PlatformSystem::Current().notifications(); }
CameraPreview& CameraPreview::Current() { return PlatformSystem::Current().camera(); }
QrReader& QrReader::Current() { return PlatformSystem::Current().qrReader(); }
UrlOpener& UrlOpener::Current() { return PlatformSystem::Current().urlOpener(); }

// Members are initialised in the order they are declared, so the queue, pool, clock and camera
// must be declared before the services that receive them.
PlatformSystem::PlatformSystem(const std::filesystem::path& dataDir, bool launchHandlers)
    : wallClock_(std::make_shared<SystemWallClock>()),
      pool_(mainThread_, 2),
      http_(&pool_),
      reachability_(pool_),
      shareSheet_(dataDir, wallClock_),
      gallery_(dataDir, wallClock_),
      notifications_(dataDir / "notifications.json", wallClock_),
      camera_(pool_),
      qrReader_(camera_, pool_),
      urlOpener_(launchHandlers) {}

// The destructor repeats the shutdown, so its calls must bear running twice.
PlatformSystem::~PlatformSystem() { OnShutdown(); }

void PlatformSystem::SetWallClock(std::shared_ptr<WallClock> clock) {
  wallClock_ = std::move(clock);
  // These services hold their own pointers to the clock; replacing only wallClock_ would leave
  // them on the old one.
  shareSheet_.SetClock(wallClock_);
  gallery_.SetClock(wallClock_);
  notifications_.SetClock(wallClock_);
}

void PlatformSystem::OnEvent(const SDL_Event& event) {
  if (event.type == SDL_DROPFILE && event.drop.file) {
    // The text is copied into a path for this call, so it can be freed straight after.
    camera_.OnFileDropped(event.drop.file);
    SDL_free(event.drop.file);  // the receiver of a drop owns its text
  }
}

void PlatformSystem::OnFrameStart() {
  // Runs first, so that work handed back by the pool is in place before the services tick.
  mainThread_.Drain();
  http_.Poll();
  reachability_.Tick(Time::realtimeSinceStartup());
  notifications_.Tick();
  qrReader_.Tick();
  urlOpener_.ReapChildren();
}

void PlatformSystem::OnShutdown() {
  // Users stop before what they use: requests first, then the pool they were given, then the queue
  // the pool was given.
  http_.CancelAll();
  pool_.Shutdown();
  mainThread_.Close();
}

}  // namespace engine
