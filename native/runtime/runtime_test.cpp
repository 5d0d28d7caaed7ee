#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>

namespace kelu::runtime {
namespace {

// A stand-in main loop: completions are queued and run by the test thread.
struct TestLoop {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::function<void()>> tasks;
  MainPoster poster() {
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex);
      tasks.push_back(std::move(task));
      ready.notify_one();
    };
  }
  void run_one() {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(ready.wait_for(lock, std::chrono::seconds(10), [this] { return !tasks.empty(); }));
    auto task = std::move(tasks.front());
    tasks.pop_front();
    lock.unlock();
    task();
  }
};

TEST(Runtime, CompletionRunsOnTheMainLoopWithTheValue) {
  TestLoop loop;
  Runtime runtime(2, loop.poster());
  std::thread::id job_thread;
  std::optional<int> got;
  runtime.spawn_blocking<int>(
      [&] {
        job_thread = std::this_thread::get_id();
        return 42;
      },
      [&](JobResult<int> r) { got = r.value; });
  loop.run_one();
  EXPECT_EQ(got, 42);
  EXPECT_NE(job_thread, std::this_thread::get_id());
}

TEST(Runtime, EscapingExceptionBecomesTheFailureText) {
  TestLoop loop;
  Runtime runtime(1, loop.poster());
  JobResult<int> got;
  runtime.spawn_blocking<int>([]() -> int { throw std::runtime_error("disque \"perdu\"\n"); },
                              [&](JobResult<int> r) { got = std::move(r); });
  loop.run_one();
  EXPECT_FALSE(got.value);
  EXPECT_EQ(got.failure, "task 1 panicked with message \"disque \\\"perdu\\\"\\n\"");
  runtime.spawn_blocking<int>([]() -> int { throw 7; },
                              [&](JobResult<int> r) { got = std::move(r); });
  loop.run_one();
  EXPECT_EQ(got.failure, "task 2 panicked");
}

TEST(Runtime, JobsRunInParallel) {
  TestLoop loop;
  Runtime runtime(2, loop.poster());
  std::promise<void> first_started;
  std::promise<void> release;
  auto released = release.get_future().share();
  runtime.spawn_blocking<int>(
      [&] {
        first_started.set_value();
        released.wait();
        return 1;
      },
      [](JobResult<int>) {});
  first_started.get_future().wait();
  // The second job finishes while the first still blocks its thread.
  std::optional<int> second;
  runtime.spawn_blocking<int>([] { return 2; }, [&](JobResult<int> r) { second = r.value; });
  loop.run_one();
  EXPECT_EQ(second, 2);
  release.set_value();
  loop.run_one();
}

}  // namespace
}  // namespace kelu::runtime
