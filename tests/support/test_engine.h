#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/engine_app.h"
#include "engine/core/log.h"
#include "engine/core/math_types.h"
#include "engine/input/input.h"

namespace engine {
class GameObject;
}

namespace testing_support {

/// Boots the engine headless on a manual clock, in a fresh data folder that
/// is removed afterwards, and captures the log.
class TestEngine {
 public:
  struct Options {
    engine::EngineConfig::Video video = engine::EngineConfig::Video::None;
    int width = 1280;
    int height = 720;
    /// Keep the data folder of an earlier engine (a "restart").
    std::filesystem::path dataDir;
    /// Read data assets from here instead of the source tree's assets/.
    std::filesystem::path assetsDir;
    /// FrameStep: the engine moves time itself, one frame at the target rate
    /// per frame, as `vrel --headless` does; the manual clock is not used.
    engine::EngineConfig::Timing timing = engine::EngineConfig::Timing::Clock;
    /// The engine's random seed; none: 1, so that every run repeats.
    std::optional<std::uint64_t> seed;
  };

  TestEngine();
  explicit TestEngine(Options options);
  ~TestEngine();

  engine::Engine& engine() { return engine_->engine(); }
  /// The loop around the engine (Frame, Run).
  engine::EngineApp& app() { return *engine_; }
  engine::ManualClock& clock() { return *clock_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  /// Advances the clock by `dt` and runs a frame, `frames` times (on the
  /// frame-step clock `dt` has no effect).
  void Step(int frames = 1, double dt = 1.0 / 60.0);
  /// Runs frames of `dt` until `seconds` have passed on the clock.
  void StepSeconds(double seconds, double dt = 1.0 / 60.0);

  void RegisterScene(std::string name, std::function<void()> builder);
  /// Loads a scene at once (between frames).
  void LoadScene(std::string_view name);

  /// A press at `position` (pixels from the lower-left corner) in the next
  /// frame and its release in the frame after; steps both frames.
  void Tap(engine::Vec2 position);
  /// Presses and releases a key over two frames.
  void PressKey(engine::KeyCode key);

  /// Any object with this name, active or not.
  engine::GameObject* Find(std::string_view name) const;

  const std::vector<std::string>& logLines() const { return *log_; }
  bool LogContains(std::string_view text) const;

 private:
  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
  std::shared_ptr<engine::ManualClock> clock_;
  std::shared_ptr<std::vector<std::string>> log_;
  engine::Log::Sink previousSink_;
  std::unique_ptr<engine::EngineApp> engine_;
};

/// A fresh, empty folder under the system's temp folder.
std::filesystem::path MakeTempDir(std::string_view stem);

/// A fresh folder (see MakeTempDir) that is removed with all it holds when
/// this goes. Declare it before the engines that use it: an engine saves its
/// settings as it closes.
class TempDir {
 public:
  explicit TempDir(std::string_view stem) : path_(MakeTempDir(stem)) {}
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

/// An engine that draws into an offscreen window of this size, so frames can be captured.
inline TestEngine::Options Offscreen(int width = 1280, int height = 720) {
  TestEngine::Options options;
  options.video = engine::EngineConfig::Video::Offscreen;
  options.width = width;
  options.height = height;
  return options;
}

}  // namespace testing_support
