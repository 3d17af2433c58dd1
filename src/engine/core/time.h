#pragma once

#include <cstdint>
#include <memory>

namespace engine {

/// Where the loop reads real time. Tests replace it with a `ManualClock`.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  /// Seconds since an arbitrary start; never decreases.
  virtual double Now() = 0;
};

/// The machine's monotonic clock.
class SystemClock final : public ClockSource {
 public:
  double Now() override;
};

/// A clock that moves only when told: a headless test steps exact frames.
class ManualClock final : public ClockSource {
 public:
  double Now() override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

/// The frame's time values. Read them through the static accessors from any
/// callback on the main thread; they change only at the start of a frame
/// (and `deltaTime` reads the fixed step inside FixedUpdate).
class Time {
 public:
  /// Game time of the last frame, in seconds: real time times the time scale.
  /// Inside FixedUpdate it is the fixed step.
  static float deltaTime();
  static float unscaledDeltaTime();
  /// The same, unrounded (the mixer counts samples from it).
  static double unscaledDeltaTimeAsDouble();
  /// Game time since start-up; stops while the time scale is 0.
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  /// Real seconds since the engine started, read live from the clock.
  static double realtimeSinceStartup();
  static float timeScale();
  /// 0 pauses game time, physics and `Seconds` waits; 1 is normal speed.
  /// Negative values are clamped to 0.
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  /// Game time at the current fixed step.
  static float fixedTime();
  /// The cap on one frame's delta (real seconds), so that a stall does not
  /// make a long step.
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  /// Frames begun since start-up; 1 during the first frame.
  static int frameCount();
  static bool inFixedTimeStep();

  /// The state behind the accessors; one per engine.
  struct State {
    std::shared_ptr<ClockSource> clock;
    double startClock = 0;
    double lastRealtime = 0;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    double unscaledDelta = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;

    /// Starts a frame: reads the clock and advances every value.
    void BeginFrame();
    /// True while another fixed step is due this frame; advances fixed time.
    bool NextFixedStep();
    double RealtimeNow() const;
  };

 private:
  static State& state();
};

}  // namespace engine
