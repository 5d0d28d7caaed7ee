#include "runtime/runtime.h"

#include "json/json.h"

namespace kelu::runtime {

std::string describe_failure(std::uint64_t job, std::exception_ptr error) {
  std::string task = "task " + std::to_string(job) + " panicked";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::string message = task + " with message ";
    json::append_string(message, e.what());
    return message;
  } catch (...) {
    return task;
  }
}

Runtime::Runtime(std::size_t threads, MainPoster post_to_main)
    : post_to_main_(std::move(post_to_main)) {
  if (threads == 0) threads = 1;
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { worker_loop(); });
}

Runtime::~Runtime() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void Runtime::enqueue(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void Runtime::worker_loop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    work();  // never throws: spawn_blocking catches inside
  }
}

}  // namespace kelu::runtime
