#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue;

/// A few worker threads for blocking work (name look-ups, UDP exchanges,
/// file reads and picture decoding), so that nothing blocks a frame. The
/// threads start with the first task. A task's result comes back to the main
/// thread through the main-thread queue, at the start of a later frame.
/// Shutting down drops queued tasks and every continuation still on its way,
/// asks running tasks to stop (they see `stopToken`) and joins the threads.
class TaskPool {
 public:
  /// The running engine's pool (the platform system's).
  static TaskPool& Current();

  explicit TaskPool(MainThreadQueue& mainThread, int threadCount = 2);
  ~TaskPool();
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  /// Runs `work` on a worker, then `done` with its result on the main thread.
  /// Never calls `done` when the pool shut down first. Call from the main
  /// thread; `work` must not touch engine objects.
  template <class Work, class Done>
  void Run(Work work, Done done) {
    using Result = decltype(work());
    Enqueue([this, work = std::move(work), done = std::move(done)]() mutable {
      auto result = std::make_shared<Result>(work());
      PostToMain([done = std::move(done), result]() mutable { done(std::move(*result)); });
    });
  }
  /// Runs `work` on a worker; nothing comes back.
  void Run(std::function<void()> work) { Enqueue(std::move(work)); }

  /// Set when the pool shuts down; long tasks check it to end early.
  std::stop_token stopToken() const { return stop_.get_token(); }
  /// Drops queued tasks, stops and joins the workers. Idempotent.
  void Shutdown();
  int threadCount() const { return threadCount_; }

 private:
  void Enqueue(std::function<void()> task);
  void PostToMain(std::function<void()> continuation);
  void WorkerLoop();

  MainThreadQueue& mainThread_;
  int threadCount_;
  std::stop_source stop_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> workers_;
  int idleWorkers_ = 0;
  bool shutDown_ = false;
};

}  // namespace engine
