#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>

#include "testing/main_loop.h"

namespace kelu::runtime {
namespace {

using test_support::MainLoop;

TEST(Runtime, CompletionRunsOnTheMainLoopWithTheValue) {
  MainLoop loop;
  Runtime runtime(2, loop.poster());
  std::thread::id job_thread;
  std::optional<int> got;
  runtime.spawn_blocking<int>(
      [&] {
        job_thread = std::this_thread::get_id();
        return 42;
      },
      [&](JobResult<int> r) { got = r.value; });
  ASSERT_TRUE(loop.run_one());
  EXPECT_EQ(got, 42);
  EXPECT_NE(job_thread, std::this_thread::get_id());
}

TEST(Runtime, EscapingExceptionBecomesTheFailureText) {
  MainLoop loop;
  Runtime runtime(1, loop.poster());
  JobResult<int> got;
  runtime.spawn_blocking<int>([]() -> int { throw std::runtime_error("disque \"perdu\"\n"); },
                              [&](JobResult<int> r) { got = std::move(r); });
  ASSERT_TRUE(loop.run_one());
  EXPECT_FALSE(got.value);
  EXPECT_EQ(got.failure, "task 1 panicked with message \"disque \\\"perdu\\\"\\n\"");
  runtime.spawn_blocking<int>([]() -> int { throw 7; },
                              [&](JobResult<int> r) { got = std::move(r); });
  ASSERT_TRUE(loop.run_one());
  EXPECT_EQ(got.failure, "task 2 panicked");
}

TEST(Runtime, JobsRunInParallel) {
  MainLoop loop;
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
  ASSERT_TRUE(loop.run_one());
  EXPECT_EQ(second, 2);
  release.set_value();
  ASSERT_TRUE(loop.run_one());
}

}  // namespace
}  // namespace kelu::runtime
