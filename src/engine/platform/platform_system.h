#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/engine_system.h"
#include "engine/net/http_client.h"
#include "engine/net/main_thread_queue.h"
#include "engine/net/reachability.h"
#include "engine/net/task_pool.h"
#include "engine/platform/camera_preview.h"
#include "engine/platform/gallery_saver.h"
#include "engine/platform/local_notifications.h"
#include "engine/platform/qr_reader.h"
#include "engine/platform/share_sheet.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/wall_clock.h"

namespace engine {

/// What the phone platform gives the game, driven by the loop: the network
/// (HTTP, the task pool and its main-thread queue, reachability) and the
/// desktop stand-ins (share sheet, gallery, notifications, camera preview and
/// QR reader, URL handler). At each frame start it drains the main-thread
/// queue, polls HTTP, and ticks reachability, notifications and the QR
/// reader, before any behaviour runs; so every callback of these arrives on
/// the main thread at frame start. At shutdown it drops every request and
/// continuation and joins the pool's threads.
class PlatformSystem final : public EngineSystem {
 public:
  /// The running engine's. Asserts that there is one.
  static PlatformSystem& Current();

  /// `launchHandlers`: start desktop programs (the URL handler); off headless.
  PlatformSystem(const std::filesystem::path& dataDir, bool launchHandlers);
  ~PlatformSystem() override;

  MainThreadQueue& mainThread() { return mainThread_; }
  TaskPool& pool() { return pool_; }
  HttpClient& http() { return http_; }
  Reachability& reachability() { return reachability_; }
  ShareSheet& shareSheet() { return shareSheet_; }
  GallerySaver& gallery() { return gallery_; }
  LocalNotifications& notifications() { return notifications_; }
  CameraPreview& camera() { return camera_; }
  QrReader& qrReader() { return qrReader_; }
  UrlOpener& urlOpener() { return urlOpener_; }
  WallClock& wallClock() { return *wallClock_; }
  /// Replaces the calendar clock of the notifications and file names (tests).
  void SetWallClock(std::shared_ptr<WallClock> clock);

  void OnEvent(const SDL_Event& event) override;
  void OnFrameStart() override;
  void OnShutdown() override;

 private:
  std::shared_ptr<WallClock> wallClock_;
  // Declared in dependency order: the queue outlives the pool, the pool its users.
  MainThreadQueue mainThread_;
  TaskPool pool_;
  HttpClient http_;
  Reachability reachability_;
  ShareSheet shareSheet_;
  GallerySaver gallery_;
  LocalNotifications notifications_;
  CameraPreview camera_;
  QrReader qrReader_;
  UrlOpener urlOpener_;
};

}  // namespace engine
