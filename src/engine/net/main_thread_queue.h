#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace engine {

/// Work handed back to the main thread: any thread posts, the main thread
/// runs it when the queue is drained (once per frame, at frame start, by the
/// platform system). Holds no lock while the work runs, so work may post
/// more work; that runs at the next drain.
class MainThreadQueue {
 public:
  /// The running engine's queue (the platform system's).
  static MainThreadQueue& Current();

  /// Any thread. Dropped without running once the queue is closed.
  void Post(std::function<void()> work);
  /// Main thread: runs, in posting order, what was posted before the call.
  /// Returns how many ran.
  int Drain();
  /// Drops every pending item and refuses further posts (engine shutdown).
  void Close();
  std::size_t pendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> pending_;
  bool closed_ = false;
};

}  // namespace engine
