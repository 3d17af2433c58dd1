/*
 * Runs a background writer that keeps at most one waiting job: posting another replaces it, while
 * the job already running is left to finish. Both tests hold the first job open, with a promise or
 * a sleep, so that later posts find the writer busy.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/storage/coalescing_writer.h"

using engine::CoalescingWriter;

namespace {

struct Ran {
  std::mutex mutex;
  std::vector<int> order;
  void Add(int n) {
    std::lock_guard lock(mutex);
    order.push_back(n);
  }
};

TEST(CoalescingWriterTest, WritesRunInOrderAndAWaitingOneGivesWayToTheNewest) {
  Ran ran;
  std::promise<void> started, release;
  std::shared_future<void> released = release.get_future().share();
  CoalescingWriter writer;
  writer.Post([&] {
    started.set_value();
    released.wait();
    ran.Add(1);
  });
  // Without this wait the first job might still be waiting and be replaced itself.
  started.get_future().wait();
  for (int n = 2; n <= 5; ++n) writer.Post([&ran, n] { ran.Add(n); });
  release.set_value();
  writer.Flush();
  writer.Post([&] { ran.Add(6); });
  writer.Flush();
  EXPECT_EQ(ran.order, (std::vector<int>{1, 5, 6}));
  // Jobs 2, 3 and 4 each gave way to the next.
  EXPECT_EQ(writer.replacedCount(), 3);
}

TEST(CoalescingWriterTest, DestructionFinishesTheWritesPostedBefore) {
  Ran ran;
  std::promise<void> started;
  {
    CoalescingWriter writer;
    writer.Post([&] {
      started.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ran.Add(1);
    });
    started.get_future().wait();
    writer.Post([&] { ran.Add(2); });  // waits while the first runs
  }
  EXPECT_EQ(ran.order, (std::vector<int>{1, 2}));
}

}  // namespace
