/*
 * Passes closures to one worker thread through a single slot guarded by `mutex_`. `Post` fills the
 * slot and wakes `Loop`, which empties it and runs the closure, then wakes `Flush` once nothing
 * waits.
 */
#include "engine/storage/coalescing_writer.h"

namespace engine {

CoalescingWriter::~CoalescingWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  // The loop runs what waits before it leaves.
  if (thread_.joinable()) thread_.join();
}

void CoalescingWriter::Post(Write write) {
  {
    std::lock_guard lock(mutex_);
    if (waiting_) ++replaced_;
    waiting_ = std::move(write);
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  }
  wake_.notify_one();
}

void CoalescingWriter::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !waiting_ && !running_; });
}

int CoalescingWriter::replacedCount() const {
  std::lock_guard lock(mutex_);
  return replaced_;
}

void CoalescingWriter::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return waiting_ || stopping_; });
    if (!waiting_) break;
    Write write = std::move(waiting_);
    waiting_ = nullptr;
    running_ = true;
    // Unlocked while writing, so `Post` need not wait for the disk; `running_` tells `Flush` that
    // the emptied slot is still being worked on.
    lock.unlock();
    write();
    write = nullptr;  // frees what it holds before the lock is taken again
    lock.lock();
    running_ = false;
    if (!waiting_) idle_.notify_all();
  }
}

}  // namespace engine
