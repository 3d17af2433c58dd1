#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

/// Calendar time, for what must keep its moment across runs of the app
/// (notifications, file names). Tests replace it with a `ManualWallClock`.
class WallClock {
 public:
  virtual ~WallClock() = default;
  /// Milliseconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t NowUnixMs() = 0;
};

/// The machine's calendar clock.
class SystemWallClock final : public WallClock {
 public:
  std::int64_t NowUnixMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

/// A calendar clock that moves only when told.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(std::int64_t unixMs = 1767225600000) : now_(unixMs) {}  // 2026-01-01
  std::int64_t NowUnixMs() override { return now_; }
  void Advance(double seconds) { now_ += static_cast<std::int64_t>(seconds * 1000); }

 private:
  std::int64_t now_;
};

}  // namespace engine
