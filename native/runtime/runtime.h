#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kelu::runtime {

// Hands a function to the main thread's event loop. The shell provides it; tests use their own.
using MainPoster = std::function<void(std::function<void()>)>;

// What a blocking job gives back: its value, or the runtime's description of why it has none.
template <class T>
struct JobResult {
  std::optional<T> value;
  std::string failure;
};

// Describes an exception that escaped job number `job`: "task 7 panicked with message \"...\""
// for a failure that carries a message, "task 7 panicked" otherwise.
std::string describe_failure(std::uint64_t job, std::exception_ptr error);

// A fixed pool of threads for blocking work (disk, child processes). A job's completion runs
// on the main thread through the poster, so callers never touch shared state from the pool.
class Runtime {
 public:
  Runtime(std::size_t threads, MainPoster post_to_main);
  ~Runtime();  // runs the jobs already queued, then joins the threads
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Runs job on the pool, then done(result) on the main thread. An exception escaping the job
  // becomes result.failure; it never reaches the event loop.
  template <class T>
  void spawn_blocking(std::function<T()> job, std::function<void(JobResult<T>)> done) {
    std::uint64_t id = next_job_id_.fetch_add(1);
    enqueue([this, id, job = std::move(job), done = std::move(done)]() mutable {
      JobResult<T> result;
      try {
        result.value.emplace(job());
      } catch (...) {
        result.failure = describe_failure(id, std::current_exception());
      }
      post_to_main_([done = std::move(done), result = std::move(result)]() mutable {
        done(std::move(result));
      });
    });
  }

 private:
  void enqueue(std::function<void()> work);
  void worker_loop();

  MainPoster post_to_main_;
  std::atomic<std::uint64_t> next_job_id_{1};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace kelu::runtime
