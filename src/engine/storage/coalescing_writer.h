#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

/// Runs the writes of one file on a thread of its own, so that a save costs
/// the main thread only the copy of what it saves. Writes run one at a time,
/// in the order they were posted; a write posted while an earlier one still
/// waits replaces it, so the newest state wins and a burst of saves costs one
/// write. The thread starts with the first write; destruction finishes every
/// posted write, then joins it.
class CoalescingWriter {
 public:
  using Write = std::function<void()>;

  CoalescingWriter() = default;
  ~CoalescingWriter();
  CoalescingWriter(const CoalescingWriter&) = delete;
  CoalescingWriter& operator=(const CoalescingWriter&) = delete;

  /// Any thread; returns at once. `write` runs on the writer's thread and
  /// must not touch engine objects.
  void Post(Write write);
  /// Blocks until every write posted before the call has run (quit, tests).
  void Flush();
  /// Writes replaced by newer ones before they ran, since the start.
  int replacedCount() const;

 private:
  void Loop();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  Write waiting_;
  bool running_ = false;
  bool stopping_ = false;
  int replaced_ = 0;
  std::thread thread_;
};

}  // namespace engine
