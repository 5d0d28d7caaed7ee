#include "runtime/runtime.h"

#include <algorithm>
#include <system_error>

#include "base/json_string.h"

namespace kelu::runtime {

std::string describe_failure(std::uint64_t job, std::exception_ptr error) {
  std::string task = "task " + std::to_string(job) + " panicked";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::string message = task + " with message ";
    base::append_json_string(message, e.what());
    return message;
  } catch (...) {
    return task;
  }
}

Runtime::Runtime(std::size_t max_threads, MainPoster post_to_main, IdleThreads idle)
    : max_threads_(std::max<std::size_t>(max_threads, 1)),
      idle_policy_(idle),
      post_to_main_(std::move(post_to_main)) {}

Runtime::~Runtime() {
  std::map<std::thread::id, std::thread> running;
  std::vector<std::thread> ended;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    running.swap(threads_);
    ended.swap(ended_);
  }
  wake_.notify_all();
  for (auto& [id, thread] : running) thread.join();
  for (auto& thread : ended) thread.join();
}

void Runtime::start_thread() {
  std::thread thread([this] { worker_loop(); });
  const std::thread::id id = thread.get_id();
  threads_.emplace(id, std::move(thread));
}

void Runtime::enqueue(std::function<void()> work) {
  std::vector<std::thread> ended;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    // Each idle thread takes one queued job; any job beyond them gets a thread of its own.
    if (queue_.size() > idle_ && threads_.size() < max_threads_) {
      try {
        start_thread();
      } catch (const std::system_error&) {
        // With threads left, the job waits for one of them; without any it would never run.
        if (threads_.empty()) {
          queue_.pop_back();
          throw;
        }
      }
    }
    ended.swap(ended_);
  }
  wake_.notify_one();
  for (auto& thread : ended) thread.join();  // they have left their loop: this is quick
}

void Runtime::worker_loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    const bool woken =
        wake_.wait_for(lock, idle_policy_.linger, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (queue_.empty()) {
      if (stopping_) return;  // the destructor joins this thread
      if (!woken && idle_ >= idle_policy_.kept) {
        // Enough others wait for work: this thread ends, and whoever comes next joins it.
        auto self = threads_.find(std::this_thread::get_id());
        ended_.push_back(std::move(self->second));
        threads_.erase(self);
        return;
      }
      continue;
    }
    {
      std::function<void()> work = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      work();  // never throws: spawn_blocking catches inside
    }          // what the job held is let go before the lock is taken again
    lock.lock();
  }
}

}  // namespace kelu::runtime
