/*
 * Checks how work moves from pool threads back to the main thread. TaskPool runs a function on a
 * worker and posts its result to a MainThreadQueue, and the callback runs only when that queue is
 * drained. The queue must outlive the pool, so it is declared first in each test. The shutdown
 * cases show that callbacks stay silent whether their work was running, still queued, submitted
 * late or already finished.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/main_thread_queue.h"
#include "engine/net/task_pool.h"

namespace {

TEST(TaskPoolTest, ResultsComeBackOnlyWhenTheMainThreadDrains) {
  engine::MainThreadQueue queue;
  engine::TaskPool pool(queue, 2);
  auto main = std::this_thread::get_id();
  std::vector<std::string> calls;
  std::atomic<int> doneOnPool{0};
  for (int i = 0; i < 4; ++i) {
    pool.Run([i, main, &doneOnPool] {
      ++doneOnPool;
      // Work that ran on the main thread would return -1 and show up as "-1@main" in the list.
      return std::this_thread::get_id() != main ? i : -1;
    }, [&calls, main](int i) { calls.push_back(std::to_string(i) + (std::this_thread::get_id() == main ? "@main" : "@pool")); });
  }
  while (doneOnPool < 4 || queue.pendingCount() < 4) std::this_thread::yield();
  EXPECT_TRUE(calls.empty());  // nothing runs until the main thread drains
  EXPECT_EQ(queue.Drain(), 4);
  // Two workers may finish in either order, so the calls are sorted before being compared.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::string>{"0@main", "1@main", "2@main", "3@main"}));
}

TEST(TaskPoolTest, ShutdownStopsRunningWorkDropsTheRestAndCallsNothingBack) {
  engine::MainThreadQueue queue;
  engine::TaskPool pool(queue, 1);
  std::atomic<bool> started{false};
  std::atomic<int> ran{0};
  int called = 0;
  // Occupies the only worker until a stop is requested, so the next task can't start. The test
  // waits for started before Shutdown, otherwise this task might be dropped before it ran.
  pool.Run([&] {
    started = true;
    auto stop = pool.stopToken();
    while (!stop.stop_requested()) std::this_thread::yield();
    return 1;
  }, [&](int) { ++called; });
  pool.Run([&] { ++ran; return 2; }, [&](int) { ++called; });  // queued behind the first: dropped
  while (!started) std::this_thread::yield();
  pool.Shutdown();
  pool.Run([&] { ++ran; return 3; }, [&](int) { ++called; });  // after shutdown: ignored
  queue.Drain();
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(called, 0);
}

TEST(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextDrainAndCloseDropsEverything) {
  engine::MainThreadQueue queue;
  std::vector<std::string> calls;
  queue.Post([&] {
    calls.push_back("a");
    // Drain handles only what was queued when it began. Work that posts itself again therefore
    // can't keep a single Drain running forever.
    queue.Post([&] { calls.push_back("b"); });
  });
  EXPECT_EQ(queue.Drain(), 1);
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
  EXPECT_EQ(queue.Drain(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  queue.Post([&] { calls.push_back("dropped"); });
  queue.Close();
  queue.Post([&] { calls.push_back("refused"); });
  EXPECT_EQ(queue.Drain(), 0);
  EXPECT_EQ(calls.size(), 2u);
}

TEST(TaskPoolTest, AResultWaitingInTheQueueIsDroppedWhenThePoolShutsDown) {
  engine::MainThreadQueue queue;
  int called = 0;
  {
    engine::TaskPool pool(queue, 1);
    pool.Run([] { return 1; }, [&](int) { ++called; });
    while (queue.pendingCount() == 0) std::this_thread::yield();
  }
  // The entry outlives its pool and is still counted by Drain, but it runs without calling the
  // callback.
  EXPECT_EQ(queue.Drain(), 1);
  EXPECT_EQ(called, 0);
}

}  // namespace
