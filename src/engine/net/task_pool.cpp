#include "engine/net/task_pool.h"

#include <SDL.h>

#include "engine/net/main_thread_queue.h"

namespace engine {

TaskPool::TaskPool(MainThreadQueue& mainThread, int threadCount)
    : mainThread_(mainThread), threadCount_(threadCount < 1 ? 1 : threadCount) {}

TaskPool::~TaskPool() { Shutdown(); }

void TaskPool::Enqueue(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  if (shutDown_) return;
  tasks_.push_back(std::move(task));
  // Lazily: a game that never goes online never starts a thread.
  if (idleWorkers_ < static_cast<int>(tasks_.size()) && workers_.size() < static_cast<std::size_t>(threadCount_)) {
    workers_.emplace_back([this] { WorkerLoop(); });
  }
  wake_.notify_one();
}

void TaskPool::PostToMain(std::function<void()> continuation) {
  // Checked again when it runs: the pool may shut down while it waits in the queue.
  mainThread_.Post([stop = stop_.get_token(), continuation = std::move(continuation)] {
    if (!stop.stop_requested()) continuation();
  });
}

void TaskPool::WorkerLoop() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      ++idleWorkers_;
      wake_.wait(lock, [this] { return shutDown_ || !tasks_.empty(); });
      --idleWorkers_;
      if (shutDown_) break;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
  // Picture decoding calls SDL, which keeps per-thread data for every thread.
  SDL_TLSCleanup();
}

void TaskPool::Shutdown() {
  std::vector<std::thread> workers;
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    if (shutDown_) return;
    shutDown_ = true;
    stop_.request_stop();
    workers.swap(workers_);
    dropped.swap(tasks_);
  }
  wake_.notify_all();
  for (auto& worker : workers) worker.join();
}

}  // namespace engine
