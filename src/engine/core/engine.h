#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"

namespace engine {

class EngineSystem;
class Input;
class ObjectRegistry;
class PlayerPrefs;
class Resources;
class RoutineScheduler;
class SceneManager;
class Window;

struct EngineConfig {
  /// None: no window and no GL (logic tests). Offscreen: SDL's offscreen
  /// driver, GL ES through EGL and Mesa (headless runs, pixel tests).
  /// Window: a desktop window.
  enum class Video { None, Offscreen, Window };
  Video video = Video::None;
  int width = 1280;
  int height = 720;
  std::string title = "vrel";
  /// The player's data folder; empty: $XDG_DATA_HOME/vrel or ~/.local/share/vrel.
  std::filesystem::path dataDir;
  /// Where data assets are read; empty: the source tree's assets/.
  std::filesystem::path assetsDir;
  /// Where real time is read; null: the system clock.
  std::shared_ptr<ClockSource> clock;
  /// How real time moves. Clock: it is read from `clock`. FrameStep: every
  /// frame advances it (and so game time) by exactly one step of the target
  /// frame rate and the loop never waits, so a headless run repeats frame
  /// for frame and goes as fast as the machine allows; `clock` must be null.
  enum class Timing { Clock, FrameStep };
  Timing timing = Timing::Clock;
  /// Seed of the engine's random numbers (Random); none: taken from the clock.
  std::optional<std::uint64_t> seed;
};

/// The engine's kernel: owns the objects, scenes, time, routines and the
/// systems, and holds the engine's state between frames. One engine exists
/// at a time; the static facades (Time, SceneManager, Input, ...) act on it.
/// `EngineApp` (engine/app), the top of the engine layer, makes it together
/// with the parts above core (input, resources, stored settings, window,
/// the systems) and runs the frame.
class Engine {
 public:
  /// The parts above core that EngineApp makes and owns; the engine only
  /// hands them out to their facades.
  struct Parts {
    Input* input = nullptr;
    Resources* resources = nullptr;
    PlayerPrefs* prefs = nullptr;
    Window* window = nullptr;
  };

  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine. Asserts that there is one.
  static Engine& Instance();
  static bool HasInstance();

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  /// True between the start and the end of a frame.
  bool inFrame() const { return inFrame_; }
  /// Set by the loop around each frame.
  void SetInFrame(bool inFrame) { inFrame_ = inFrame; }
  /// At the start of each frame: on the frame-step clock real time moves on
  /// by one frame; other clocks move by themselves.
  void StepFrameClock();

  /// Adds a system (see EngineSystem); the engine owns it.
  template <class T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back(std::move(system));
    foundSystems_.clear();
    return raw;
  }
  /// The first system that is a T, or null. Every renderer and collider asks
  /// when it is made, so the answer is kept by type until a system is added.
  template <class T>
  T* GetSystem() const {
    const std::type_info* type = &typeid(T);
    for (const auto& [asked, found] : foundSystems_) {
      if (asked == type) return static_cast<T*>(found);
    }
    T* result = nullptr;
    for (auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) {
        result = t;
        break;
      }
    }
    // While the systems go, an answer may name one that is already gone.
    if (!systemsGoing_) foundSystems_.emplace_back(type, result);
    return result;
  }
  /// In the order they were added, which is the order the loop drives them.
  const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }
  /// Asks every system to drop the cached assets that nothing uses
  /// (Resources::UnloadUnusedAssets also clears the resources' own cache).
  void UnloadUnusedAssets();

  /// Platform entry points (and tests'): the window gained or lost focus, the
  /// app went to the background or came back. Each change reaches every awake
  /// behaviour once; losing focus also pauses.
  void SetFocus(bool focused);
  void SetPaused(bool paused);

  /// Called once by EngineApp, before the systems are added.
  void SetParts(const Parts& parts) { parts_ = parts; }

  const EngineConfig& config() const { return config_; }
  Time::State& timeState() { return time_; }
  Random::State& random() { return random_; }
  ObjectRegistry& objects() { return *objects_; }
  RoutineScheduler& routines() { return *routines_; }
  SceneManager& scenes() { return *scenes_; }
  Input& input() { return *parts_.input; }
  Resources& resources() { return *parts_.resources; }
  PlayerPrefs& prefs() { return *parts_.prefs; }
  /// The window, or null with Video::None.
  Window* window() { return parts_.window; }
  bool isFocused() const { return focused_; }
  /// Frames per second the loop aims at; -1 (the start) means kDefaultFrameRate.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  /// The length of one frame at the target rate, in seconds.
  double frameSeconds() const;
  /// True when real time is the machine's own (neither replaced nor stepped).
  bool onSystemClock() const { return onSystemClock_; }

  static constexpr int kDefaultFrameRate = 60;

 private:
  EngineConfig config_;
  // What GetSystem answered, by the asked type (its type_info's address).
  mutable std::vector<std::pair<const std::type_info*, void*>> foundSystems_;
  bool systemsGoing_ = false;
  Time::State time_;
  Random::State random_;
  std::shared_ptr<ManualClock> stepClock_;  // set on the frame-step clock
  std::unique_ptr<ObjectRegistry> objects_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<SceneManager> scenes_;
  Parts parts_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  bool focused_ = true;
  bool paused_ = false;
  bool onSystemClock_ = false;
  int targetFrameRate_ = -1;
};

}  // namespace engine
