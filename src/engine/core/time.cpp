/*
 * Advances the time values once a frame and deals out fixed steps. BeginFrame measures the real
 * time since the last frame, caps it, scales it and adds it to fixedAccumulator, from which
 * NextFixedStep takes one step for each true it returns. The static accessors read the running
 * engine's State.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>

#include "engine/core/engine.h"

namespace engine {

double SystemClock::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Time::State::BeginFrame() {
  double now = RealtimeNow();
  double raw = std::max(0.0, now - lastRealtime);
  lastRealtime = now;
  // lastRealtime has already moved on, so time above the cap is dropped, not carried over: a 2 s
  // stall counts as 1/3 s by default.
  unscaledDelta = std::min(raw, static_cast<double>(maximumDeltaTime));
  unscaledDeltaTime = static_cast<float>(unscaledDelta);
  deltaTime = unscaledDeltaTime * timeScale;
  time += deltaTime;
  unscaledTime += unscaledDeltaTime;
  fixedAccumulator += deltaTime;
  ++frameCount;
}

bool Time::State::NextFixedStep() {
  // A little slack so that frames of exactly one step are not lost to rounding.
  constexpr double kSlack = 1e-7;
  if (fixedAccumulator + kSlack < fixedDeltaTime) return false;
  // With 0.05 s gathered and a step of 0.02 s, two steps run and 0.01 s stays for the next frame.
  // The slack can admit a step slightly too early, and max keeps that from leaving a negative
  // rest.
  fixedAccumulator = std::max(0.0, fixedAccumulator - fixedDeltaTime);
  fixedTime += fixedDeltaTime;
  return true;
}

double Time::State::RealtimeNow() const { return clock->Now() - startClock; }

Time::State& Time::state() { return Engine::Instance().timeState(); }

float Time::deltaTime() {
  const State& s = state();
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
double Time::unscaledDeltaTimeAsDouble() { return state().unscaledDelta; }
float Time::time() {
  const State& s = state();
  return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
double Time::timeAsDouble() { return state().time; }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
double Time::realtimeSinceStartup() { return state().RealtimeNow(); }
float Time::timeScale() { return state().timeScale; }
void Time::SetTimeScale(float scale) { state().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
// The step must stay above zero, or NextFixedStep would never return false.
void Time::SetFixedDeltaTime(float seconds) { state().fixedDeltaTime = std::max(0.0001f, seconds); }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { state().maximumDeltaTime = std::max(0.001f, seconds); }
int Time::frameCount() { return state().frameCount; }
bool Time::inFixedTimeStep() { return state().inFixedStep; }

}  // namespace engine
