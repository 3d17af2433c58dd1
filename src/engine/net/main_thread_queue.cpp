/*
 * Holds std::function items under a mutex and swaps them out in one step, so they run or are
 * destroyed after it is released.
 */
#include "engine/net/main_thread_queue.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  // An empty function is dropped here, because calling one in Drain would throw.
  if (closed_ || !work) return;
  pending_.push_back(std::move(work));
}

int MainThreadQueue::Drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  int ran = 0;
  for (auto& work : batch) {
    work();
    ++ran;
  }
  return ran;
}

void MainThreadQueue::Close() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(pending_);
  }
  // Destroyed outside the lock: a captured object's destructor may post.
}

std::size_t MainThreadQueue::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace engine
