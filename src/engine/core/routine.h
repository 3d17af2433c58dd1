#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// A timed sequence: a C++20 coroutine that returns `Routine` and awaits the
/// waits below. Run it on a behaviour with `Behaviour::StartRoutine`; its
/// first segment runs at once, inside that call. It belongs to the behaviour
/// and stops when the behaviour's object is deactivated or destroyed, so after
/// every `co_await` check any other handle it holds: that object may be gone.
///
///   Routine Blink(Handle<SpriteRenderer> r) {
///     co_await Seconds{0.5f};
///     if (r) r->SetEnabled(false);
///   }
///
/// Awaiting another `Routine` runs that one at once, inside this one's
/// segment, and resumes this one in the same frame phase in which it ends.
class Routine {
 public:
  struct Wait {
    enum class Kind { None, NextFrame, GameTime, RealTime, Until, FixedStep, EndOfFrame };
    Kind kind = Kind::None;
    double until = 0;                 // GameTime, RealTime: the clock value to reach
    std::function<bool()> predicate;  // Until
    std::uint64_t frame = 0;          // the frame in which the wait began
    std::uint64_t serial = 0;         // the phase serial when the wait began
  };

  struct promise_type {
    Wait wait;
    std::coroutine_handle<promise_type> child;  // an awaited routine, not yet scheduled
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }
  bool IsValid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine from another routine.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(Handle parent) { parent.promise().child = Release(); }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

namespace detail {
/// Stamps the wait with the current frame and phase serial.
void BeginWait(Routine::promise_type& promise, Routine::Wait::Kind kind, double until = 0,
               std::function<bool()> predicate = {});
double GameTimeNow();
double RealTimeNow();
}  // namespace detail

/// Resumes in the routine phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h.promise(), Routine::Wait::Kind::NextFrame); }
  void await_resume() const noexcept {}
};

/// Resumes in the first routine phase, from the next frame on, at which game
/// time (`Time::time`) has advanced by `seconds`. Game time stops while the
/// time scale is 0, and so does this wait.
struct Seconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h.promise(), Routine::Wait::Kind::GameTime, detail::GameTimeNow() + seconds);
  }
  void await_resume() const noexcept {}
};

/// Like `Seconds`, in real time (`Time::realtimeSinceStartup`): it runs on
/// under time scale 0.
struct RealSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h.promise(), Routine::Wait::Kind::RealTime, detail::RealTimeNow() + seconds);
  }
  void await_resume() const noexcept {}
};

/// Resumes in the first routine phase, from the next frame on, in which the
/// predicate answers true. The predicate is called once per frame there.
struct Until {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::BeginWait(h.promise(), Routine::Wait::Kind::Until, 0, std::move(predicate)); }
  void await_resume() const noexcept {}
};

/// Resumes after the next physics step (after its contact callbacks). No
/// step runs while the time scale is 0.
struct FixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h.promise(), Routine::Wait::Kind::FixedStep); }
  void await_resume() const noexcept {}
};

/// Resumes at the end of this frame, after drawing and before destruction.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h.promise(), Routine::Wait::Kind::EndOfFrame); }
  void await_resume() const noexcept {}
};

/// Names a started routine, to stop it or ask whether it still runs.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace engine
