#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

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
      [&](JobResult<int> r) { got = r.value(); });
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
  EXPECT_FALSE(got.ok());
  EXPECT_EQ(got.error(), "task 1 panicked with message \"disque \\\"perdu\\\"\\n\"");
  runtime.spawn_blocking<int>([]() -> int { throw 7; },
                              [&](JobResult<int> r) { got = std::move(r); });
  ASSERT_TRUE(loop.run_one());
  EXPECT_EQ(got.error(), "task 2 panicked");
}

// Jobs that each hold their thread until the test lets them go.
class BlockedJobs {
 public:
  BlockedJobs(Runtime& runtime, int count, std::vector<int>& finished) {
    for (int i = 0; i < count; ++i) {
      runtime.spawn_blocking<int>(
          [this, i] {
            ++started_;
            released_.wait();
            return i;
          },
          [&finished](JobResult<int> r) { finished.push_back(*r); });
    }
  }
  ~BlockedJobs() { release(); }

  void release() {
    if (!released_flag_.exchange(true)) release_.set_value();
  }
  int started() const { return started_; }
  // Waits (at most 10 s) until `count` of the jobs have started.
  void wait_started(int count) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (started_ < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  std::promise<void> release_;
  std::shared_future<void> released_ = release_.get_future().share();
  std::atomic<bool> released_flag_{false};
  std::atomic<int> started_{0};
};

// The threads of this process, as the system counts them.
std::size_t process_threads() {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}));
}

TEST(Runtime, AJobNeverWaitsBehindBlockedOnes) {
  MainLoop loop;
  Runtime runtime(64, loop.poster());
  std::vector<int> finished;
  BlockedJobs blocked(runtime, 16, finished);
  blocked.wait_started(16);
  ASSERT_EQ(blocked.started(), 16);
  runtime.spawn_blocking<int>([] { return 100; },
                              [&](JobResult<int> r) { finished.push_back(*r); });
  ASSERT_TRUE(loop.run_one());
  blocked.release();
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(loop.run_one());
  ASSERT_EQ(finished.size(), 17u);
  EXPECT_EQ(finished.front(), 100);  // answered while the sixteen still held their threads
}

TEST(Runtime, ThePoolStaysWithinItsBoundAndLetsIdleThreadsGo) {
  MainLoop loop;
  const std::size_t before = process_threads();
  Runtime runtime(4, loop.poster(), {.kept = 1, .linger = std::chrono::milliseconds(20)});
  std::vector<int> finished;
  {
    BlockedJobs blocked(runtime, 6, finished);
    // Four run at once; the two others wait for a thread.
    blocked.wait_started(4);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(blocked.started(), 4);
    EXPECT_EQ(process_threads(), before + 4);
    blocked.release();
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(loop.run_one());
  }
  // Once the work is done, the threads beyond the one kept end by themselves.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (process_threads() > before + 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(process_threads(), before + 1);
  // The pool grows again when work comes back.
  std::optional<int> again;
  runtime.spawn_blocking<int>([] { return 7; }, [&](JobResult<int> r) { again = r.value(); });
  ASSERT_TRUE(loop.run_one());
  EXPECT_EQ(again, 7);
}

}  // namespace
}  // namespace kelu::runtime
