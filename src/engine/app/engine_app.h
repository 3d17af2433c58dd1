#pragma once

#include <memory>

#include "engine/core/engine.h"

namespace engine {

/// The top of the engine layer: makes the engine's kernel together with the
/// parts above core (input, resources, stored settings, the window and the
/// systems), owns them, and runs the frame. A program or a test makes one
/// and drives it; everything else reaches the engine through
/// `Engine::Instance()` and the static facades.
class EngineApp {
 public:
  explicit EngineApp(EngineConfig config);
  ~EngineApp();
  EngineApp(const EngineApp&) = delete;
  EngineApp& operator=(const EngineApp&) = delete;

  /// Runs one whole frame (see EngineSystem for its order).
  void Frame();
  /// Runs frames until quit is requested or `maxFrames` have run (negative:
  /// no limit), then shuts down. On the system clock each frame is paced to
  /// the target frame rate, sleeping in between; on the frame-step clock or a
  /// replaced clock frames follow one another at once. Then it shuts
  /// down (every behaviour's OnApplicationQuit, the systems' OnShutdown, the
  /// stored settings written).
  int Run(int maxFrames = -1);

  Engine& engine() { return *engine_; }
  /// The window, or null with Video::None (or when it could not be made).
  Window* window() { return window_.get(); }

 private:
  void PollEvents();
  void Shutdown();

  // Declared before the kernel so that the kernel (and with it every object
  // and system) is gone before them.
  std::unique_ptr<Input> input_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<PlayerPrefs> prefs_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Engine> engine_;
  bool shutDown_ = false;
};

}  // namespace engine
