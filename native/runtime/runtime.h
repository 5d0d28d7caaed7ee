#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/expected.h"

namespace kelu::runtime {

// Hands a function to the main thread's event loop. The shell provides it; tests use their own.
using MainPoster = std::function<void(std::function<void()>)>;

// What a blocking job gives back: its value, or the runtime's description of why it has none.
template <class T>
using JobResult = base::Expected<T>;

// Describes an exception that escaped job number `job`: "task 7 panicked with message \"...\""
// for a failure that carries a message, "task 7 panicked" otherwise.
std::string describe_failure(std::uint64_t job, std::exception_ptr error);

// How long idle threads stay: `kept` of them wait for work as long as the pool lives; a thread
// beyond those ends once it has waited `linger` without work.
struct IdleThreads {
  std::size_t kept = 2;
  std::chrono::milliseconds linger{10000};
};

// A pool of threads for blocking work (disk, child processes) that grows on demand up to
// `max_threads`: a job never waits behind other jobs while the pool is below its bound, so slow
// work (a checker near its time limit, a slow network file) never holds up a save. A job's
// completion runs on the main thread through the poster, so callers never touch shared state
// from the pool.
class Runtime {
 public:
  Runtime(std::size_t max_threads, MainPoster post_to_main, IdleThreads idle = {});
  ~Runtime();  // runs the jobs already queued, then joins the threads
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Runs job on the pool, then done(result) on the main thread. An exception escaping the job
  // becomes the result's error; it never reaches the event loop.
  template <class T>
  void spawn_blocking(std::function<T()> job, std::function<void(JobResult<T>)> done) {
    std::uint64_t id = next_job_id_.fetch_add(1);
    enqueue([this, id, job = std::move(job), done = std::move(done)]() mutable {
      auto run = [&]() -> JobResult<T> {
        try {
          return job();
        } catch (...) {
          return base::failure(describe_failure(id, std::current_exception()));
        }
      };
      post_to_main_(
          [done = std::move(done), result = run()]() mutable { done(std::move(result)); });
    });
  }

 private:
  // Queues the work and starts a thread for it when none is free and the bound allows. Throws
  // std::system_error, the work not queued, when no thread at all can be started.
  void enqueue(std::function<void()> work);
  void worker_loop();
  void start_thread();  // with mutex_ held

  const std::size_t max_threads_;
  const IdleThreads idle_policy_;
  MainPoster post_to_main_;
  std::atomic<std::uint64_t> next_job_id_{1};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::size_t idle_ = 0;  // threads waiting for work
  std::map<std::thread::id, std::thread> threads_;
  std::vector<std::thread> ended_;  // threads that left on their own, joined by the next caller
};

}  // namespace kelu::runtime
